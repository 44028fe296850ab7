// The catalog's own query key; the package and boost lists are shared keys, since a closed
// payment refreshes them.
export const catalogKeys = {
  paymentMethods: () => ['web-client-payment-methods'] as const,
};
