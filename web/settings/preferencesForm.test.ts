import { describe, expect, it } from 'vitest';
import { languageToSave, preferencesFieldsFrom, preferencesUpdateBody, supportedLanguages, type PublicSetting } from './preferencesForm';

const setting = (valueJson: unknown): PublicSetting[] => [{ key: 'other', valueJson: ['xx'] }, { key: 'app.supported_languages', valueJson }];
const en = { code: 'en', label: 'English' };

describe('supported languages', () => {
  it.each<[string, unknown, PublicSetting[] | null, { code: string; label: string }[]]>([
    ['the preferences list first', [{ code: 'de', label: 'Deutsch' }], setting(['fr']), [{ code: 'de', label: 'Deutsch' }]],
    ['an empty preferences list falls to the setting', [], setting(['fr']), [{ code: 'fr', label: 'FR' }]],
    ['malformed preference entries are cleaned', [7, { code: ' DE ', label: '' }, 'de'], setting(['fr']), [{ code: 'de', label: 'DE' }]],
    ['a preferences list with nothing usable falls to the setting', [null, { label: 'x' }], setting(['fr']), [{ code: 'fr', label: 'FR' }]],
    ['setting as an array of strings', undefined, setting([' EN ', 'fr']), [en, { code: 'fr', label: 'FR' }]],
    ['setting as an object with languages', undefined, setting({ languages: [{ code: 'De', label: ' Deutsch ' }] }), [{ code: 'de', label: 'Deutsch' }]],
    ['blank labels take the default', undefined, setting([{ code: 'en', label: '  ' }, { code: 'pt', label: 7 }]), [en, { code: 'pt', label: 'PT' }]],
    ['entries without a code and repeats are dropped', undefined, setting(['', { label: 'X' }, { code: '  ' }, null, 5, 'en', { code: 'EN', label: 'Again' }, 'es']), [en, { code: 'es', label: 'ES' }]],
    ['a setting of another shape', undefined, setting('en'), [en]],
    ['an object without a languages array', undefined, setting({ languages: 'en' }), [en]],
    ['no setting at all', undefined, [], [en]],
    ['settings not loaded', null, null, [en]],
  ])('%s', (_, own, settings, languages) => {
    expect(supportedLanguages(own === null ? null : { supportedLanguages: own }, settings)).toEqual(languages);
  });
});

describe('filling and saving preferences', () => {
  const two = [{ code: 'de', label: 'Deutsch' }, en];
  it.each([
    ['light stays light', { themePreference: 'light' }, two, { theme: 'light', language: 'de', inApp: true, email: true }],
    ['anything else is dark', { themePreference: 'sepia' }, two, { theme: 'dark', language: 'de', inApp: true, email: true }],
    ['a supported stored language', { languagePreference: 'en' }, two, { theme: 'dark', language: 'en', inApp: true, email: true }],
    ['an unsupported stored language becomes the first', { languagePreference: 'fr' }, two, { theme: 'dark', language: 'de', inApp: true, email: true }],
    ['only false turns a switch off', { notificationPreference: { inApp: false, email: 'false' } }, two, { theme: 'dark', language: 'de', inApp: false, email: true }],
    ['missing notification preference', { notificationPreference: null }, [en], { theme: 'dark', language: 'en', inApp: true, email: true }],
    ['nothing loaded, no languages', undefined, [], { theme: 'dark', language: 'en', inApp: true, email: true }],
  ])('%s', (_, stored, languages, fields) => {
    expect(preferencesFieldsFrom(stored, languages)).toEqual(fields);
  });

  it('one supported language is saved as that code', () => {
    const languages = [{ code: 'pt', label: 'Português' }];
    const fields = preferencesFieldsFrom({ languagePreference: 'en', themePreference: 'light' }, languages);
    expect(preferencesUpdateBody(fields, languages)).toEqual({
      themePreference: 'light',
      languagePreference: 'pt',
      notificationPreference: { inApp: true, email: true },
    });
  });

  it.each([['', two, 'de'], ['en', two, 'en'], ['xx', [], 'en']])('saving %j among %j sends %j', (selected, languages, sent) => {
    expect(languageToSave(selected, languages)).toBe(sent);
  });
});
