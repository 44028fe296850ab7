// Query keys of the account pages.
export const accessKeys = {
  agreement: (key: 'current' | 'privacy_policy') => ['public-agreement', key] as const,
};
