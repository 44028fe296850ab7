// Rules of the preferences form: the supported languages, filling from the stored preferences
// and the language that is saved.

export interface Language {
  code: string;
  label: string;
}

export type Theme = 'dark' | 'light';

export interface StoredPreferences {
  themePreference?: unknown;
  languagePreference?: unknown;
  notificationPreference?: { inApp?: unknown; email?: unknown } | null;
  supportedLanguages?: unknown;
}

export type { PublicSetting } from '../client';
import type { PublicSetting } from '../client';

export interface PreferencesFields {
  theme: Theme;
  language: string;
  inApp: boolean;
  email: boolean;
}

export const DEFAULT_LANGUAGE: Language = { code: 'en', label: 'English' };
export const LANGUAGES_SETTING = 'app.supported_languages';

const defaultLabel = (code: string) => (code === 'en' ? 'English' : code.toUpperCase());

function languageFrom(entry: unknown): Language | null {
  if (typeof entry === 'string') {
    const code = entry.trim().toLowerCase();
    return code ? { code, label: defaultLabel(code) } : null;
  }
  if (entry && typeof entry === 'object') {
    const { code: rawCode, label: rawLabel } = entry as { code?: unknown; label?: unknown };
    const code = typeof rawCode === 'string' ? rawCode.trim().toLowerCase() : '';
    if (!code) return null;
    const label = typeof rawLabel === 'string' ? rawLabel.trim() : '';
    return { code, label: label || defaultLabel(code) };
  }
  return null;
}

function languagesOfSetting(settings: readonly PublicSetting[] | null | undefined): unknown[] {
  const value = settings?.find((s) => s?.key === LANGUAGES_SETTING)?.valueJson;
  if (Array.isArray(value)) return value;
  if (value && typeof value === 'object' && Array.isArray((value as { languages?: unknown }).languages)) {
    return (value as { languages: unknown[] }).languages;
  }
  return [];
}

/** Entries read as languages; none without a code, no code twice. */
function cleanLanguages(entries: readonly unknown[]): Language[] {
  const seen = new Set<string>();
  const languages: Language[] = [];
  for (const entry of entries) {
    const language = languageFrom(entry);
    if (!language || seen.has(language.code)) continue;
    seen.add(language.code);
    languages.push(language);
  }
  return languages;
}

/**
 * The preferences' own list when it has entries; else the public setting's list; else English
 * alone. The preferences' list is read with the same care, so a malformed entry cannot reach
 * the select.
 */
export function supportedLanguages(preferences: StoredPreferences | null | undefined, settings: readonly PublicSetting[] | null | undefined): Language[] {
  const own = Array.isArray(preferences?.supportedLanguages) ? cleanLanguages(preferences.supportedLanguages) : [];
  if (own.length > 0) return own;
  const fromSetting = cleanLanguages(languagesOfSetting(settings));
  return fromSetting.length > 0 ? fromSetting : [DEFAULT_LANGUAGE];
}

/** The stored language when supported, else the first supported one. */
export function languageToSave(selected: string, languages: readonly Language[]): string {
  const first = languages[0]?.code || 'en';
  return selected && languages.some((l) => l.code === selected) ? selected : first;
}

export function preferencesFieldsFrom(preferences: StoredPreferences | null | undefined, languages: readonly Language[]): PreferencesFields {
  const stored = typeof preferences?.languagePreference === 'string' ? preferences.languagePreference : '';
  return {
    theme: preferences?.themePreference === 'light' ? 'light' : 'dark',
    language: languageToSave(stored, languages),
    inApp: preferences?.notificationPreference?.inApp !== false,
    email: preferences?.notificationPreference?.email !== false,
  };
}

export function preferencesUpdateBody(form: PreferencesFields, languages: readonly Language[]) {
  return {
    themePreference: form.theme,
    languagePreference: languageToSave(form.language, languages),
    notificationPreference: { inApp: form.inApp, email: form.email },
  };
}
