// The four information documents: their built-in content and titles, and the texts shown while
// they load or when they cannot be had.

export type CmsDocument = 'help' | 'about';
export type AgreementDocument = 'terms' | 'privacy';
export type InfoDocument = CmsDocument | AgreementDocument;
/** The public page (no session) or the main shell's tab. */
export type InfoPlace = 'page' | 'tab';

export const CMS_KEYS: Record<CmsDocument, string> = { help: 'help_page', about: 'about_page' };

const PACKAGES_BODY: Record<InfoPlace, string> = {
  page: 'Packages unlock premium tapping. Each package includes a price, duration, daily tap amount, and reward.',
  tab: 'Packages unlock premium tapping. Each package includes a price, duration, daily tap amount, and estimated reward rate.',
};

function helpSections(place: InfoPlace): [string, string][] {
  return [
    ['Tapping', 'Free taps use your daily free energy. Premium taps require an active package. Your progress is saved automatically when the connection is unstable.'],
    ['Packages', PACKAGES_BODY[place]],
    ['Boosts', 'Multiplier boosts increase reward value. Multifinger boosts increase how many taps are counted from each tap action.'],
    ['Tasks', 'Some tasks require opening a link and waiting before claiming. Completed and repeatable tasks are tracked automatically.'],
    ['Withdrawals', 'Withdrawals require a withdrawal wallet address. Some requests may also require your 6-digit authentication code.'],
  ];
}

export function builtInHelpHtml(place: InfoPlace): string {
  const sections = helpSections(place).map(([title, body]) => `<h2>${title}</h2><p>${body}</p>`).join('');
  return `<h1>Help</h1><p>Learn how to use Ravelbloom safely and effectively.</p>${sections}`;
}

export const BUILT_IN_ABOUT_HTML =
  '<p>Ravelbloom is a rewards platform built around taps, tasks, referrals, packages, boosts, and wallet-based withdrawals.</p>' +
  '<p>The platform focuses on clear account progress, transparent reward data, secure login, payment verification, and user-friendly reward tools.</p>';

export function builtInCmsHtml(document: CmsDocument, place: InfoPlace): string {
  return document === 'help' ? builtInHelpHtml(place) : BUILT_IN_ABOUT_HTML;
}

/** Titles when the service gives none; the terms tab names the document differently. */
export function builtInTitle(document: InfoDocument, place: InfoPlace): string {
  switch (document) {
    case 'help':
      return 'Help';
    case 'about':
      return 'About Ravelbloom';
    case 'terms':
      return place === 'tab' ? 'User Agreement' : 'Terms of Service';
    case 'privacy':
      return 'Privacy Policy';
  }
}

export const LOADING_TEXT: Record<InfoDocument, string> = {
  help: 'Loading help page...',
  about: 'Loading about page...',
  terms: 'Loading terms...',
  privacy: 'Loading privacy policy...',
};

export const UNAVAILABLE_TEXT: Record<AgreementDocument, string> = {
  terms: 'Terms could not be loaded. Please try again later.',
  privacy: 'Privacy policy could not be loaded. Please try again later.',
};

const nonEmpty = (value: unknown): value is string => typeof value === 'string' && value.trim() !== '';

export interface CmsEntryLike {
  title?: unknown;
  content?: unknown;
}

/** An entry's title and content, each falling back to the built-in one on its own. */
export function cmsDocumentView(document: CmsDocument, place: InfoPlace, entry: CmsEntryLike | null | undefined) {
  return {
    title: nonEmpty(entry?.title) ? entry.title : builtInTitle(document, place),
    html: nonEmpty(entry?.content) ? entry.content : builtInCmsHtml(document, place),
  };
}

export function agreementTitle(document: AgreementDocument, place: InfoPlace, agreement: CmsEntryLike | null | undefined): string {
  return nonEmpty(agreement?.title) ? agreement.title : builtInTitle(document, place);
}
