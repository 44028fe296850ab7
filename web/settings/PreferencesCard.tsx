// Card "Preferences": theme, language and notification channels.
import { useEffect, useId, useMemo, useState } from 'react';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { ErrorNotice, FROZEN_ACCOUNT_MESSAGE, SectionCard, SelectBox, ToggleRow, sharedKeys, useAccountFrozen, useClient, useWebScreenTexts } from '../shell';
import { profileTexts } from '../shell/texts/screens/profileTexts';
import { preferencesFieldsFrom, preferencesUpdateBody, supportedLanguages, type PreferencesFields, type Theme } from './preferencesForm';
import { usePreferencesData } from './useSettingsData';

export function PreferencesCard({ onSetTheme }: { onSetTheme(theme: Theme): void }) {
  const data = usePreferencesData();
  const { cmsText: t } = useWebScreenTexts(profileTexts);
  const frozen = useAccountFrozen();
  // Until the stored preferences are in, the form holds defaults that must not be saved over them.
  const locked = frozen || !data.preferences.data;
  const client = useClient();
  const queryClient = useQueryClient();
  const stored = data.preferences.data;
  const languages = useMemo(() => supportedLanguages(stored, data.publicSettings.data), [stored, data.publicSettings.data]);
  const [form, setForm] = useState<PreferencesFields>(() => preferencesFieldsFrom(stored, languages));
  useEffect(() => setForm(preferencesFieldsFrom(stored, languages)), [stored, languages]);
  const set = <K extends keyof PreferencesFields>(name: K) => (value: PreferencesFields[K]) => setForm((f) => ({ ...f, [name]: value }));

  const save = useMutation({
    mutationFn: async (fields: PreferencesFields) => {
      if (frozen) throw new Error(FROZEN_ACCOUNT_MESSAGE);
      await client.updatePreferences(preferencesUpdateBody(fields, languages));
      return fields.theme;
    },
    onSuccess: async (theme) => {
      onSetTheme(theme);
      await queryClient.invalidateQueries({ queryKey: sharedKeys.preferences() });
    },
  });
  const themeId = useId();
  const languageId = useId();
  const single = languages.length <= 1;
  return (
    <SectionCard title={t('web.profile.preferences')}>
      <form
        className="settings-form"
        onSubmit={(event) => {
          event.preventDefault();
          if (!save.isPending && !locked) save.mutate(form);
        }}
      >
        {data.preferences.isError && <ErrorNotice error={data.preferences.error} onRetry={() => void data.preferences.refetch()} />}
        <h3 className="settings-subheading">{t('web.profile.appearance_language')}</h3>
        <div className="settings-field">
          <label className="settings-label" htmlFor={themeId}>
            {t('web.profile.theme_preference')}
          </label>
          <SelectBox>
            <select id={themeId} className="text-input" value={form.theme} disabled={locked} onChange={(e) => set('theme')(e.target.value === 'light' ? 'light' : 'dark')}>
              <option value="dark">{t('web.profile.dark')}</option>
              <option value="light">{t('web.profile.light')}</option>
            </select>
          </SelectBox>
        </div>
        <div className="settings-field">
          {single ? (
            <>
              <span className="settings-label" id={languageId}>
                {t('web.profile.language')}
              </span>
              <div className="text-input settings-fixed" aria-labelledby={languageId} role="group">
                {languages[0]?.label ?? 'English'}
              </div>
            </>
          ) : (
            <>
              <label className="settings-label" htmlFor={languageId}>
                {t('web.profile.language')}
              </label>
              <SelectBox>
                <select id={languageId} className="text-input" value={form.language} disabled={locked} onChange={(e) => set('language')(e.target.value)}>
                  {languages.map((language) => (
                    <option key={language.code} value={language.code}>
                      {language.label}
                    </option>
                  ))}
                </select>
              </SelectBox>
            </>
          )}
        </div>
        <h3 className="settings-subheading">{t('web.profile.notifications')}</h3>
        <ToggleRow label={t('web.profile.in_app_notifications')} checked={form.inApp} disabled={locked} onChange={set('inApp')} />
        <ToggleRow label={t('web.profile.email_notifications')} checked={form.email} disabled={locked} onChange={set('email')} />
        <button type="submit" className="settings-button" disabled={locked || save.isPending}>
          {frozen ? t('web.profile.account_frozen') : save.isPending ? t('web.profile.saving') : t('web.profile.save_preferences')}
        </button>
        {save.isError && <ErrorNotice error={save.error} />}
      </form>
    </SectionCard>
  );
}
