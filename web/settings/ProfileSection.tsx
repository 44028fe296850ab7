// Section "profile": the account summary and the personal details a withdrawal needs.
import { useEffect, useId, useMemo, useState } from 'react';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { CircleCheck, CircleX } from 'lucide-react';
import { ErrorNotice, InfoTile, MutedText, SectionCard, sharedKeys, statusLabel, useAccountFrozen, useClient, useWebScreenTexts } from '../shell';
import { profileTexts } from '../shell/texts/screens/profileTexts';
import { FieldLabel } from './fields';
import { settingsKeys } from './keys';
import {
  avatarLetter,
  displayName,
  isProfileChanged,
  isProfileValid,
  latestBirthDate,
  profileButtonState,
  profileFieldsFrom,
  profileSaveDisabled,
  profileUpdateBody,
  type ProfileFields,
} from './profileForm';
import { useProfileQuery } from './useSettingsData';
import type { MeResponse, UserRecord } from '../client';

type CmsText = ReturnType<typeof useWebScreenTexts>['cmsText'];

function AccountCard({ account, t }: { account: MeResponse | undefined; t: CmsText }) {
  const user = account?.user;
  const name = displayName(account?.profile, user, t('web.profile.user'));
  const verified = Boolean(user?.emailVerifiedAt);
  return (
    <SectionCard title={t('web.profile.account')}>
      <div className="account-summary">
        <span className="account-avatar" aria-hidden="true">
          {avatarLetter(name)}
        </span>
        <div className="account-summary__names">
          <p className="account-summary__name">{name}</p>
          <p className="muted-text">{user?.username ? `@${user.username}` : t('web.profile.username_not_set')}</p>
          <p className="muted-text">{user?.email || '—'}</p>
        </div>
      </div>
      <div className="settings-tiles">
        <InfoTile label={t('web.profile.status')} value={statusLabel(user?.status ?? null, 'Pending')} />
        <InfoTile
          label={t('web.profile.email_verified')}
          value={
            <span className={verified ? 'settings-yes' : 'settings-no'}>
              {verified ? <CircleCheck size={16} aria-hidden /> : <CircleX size={16} aria-hidden />} {verified ? t('web.profile.yes') : t('web.profile.no')}
            </span>
          }
        />
      </div>
    </SectionCard>
  );
}

function TextField({ label, value, onChange, disabled, required }: { label: string; value: string; onChange(v: string): void; disabled: boolean; required?: boolean }) {
  const id = useId();
  return (
    <div className="settings-field">
      <FieldLabel htmlFor={id} required={required}>
        {label}
      </FieldLabel>
      <input id={id} className="text-input" value={value} maxLength={80} placeholder={label} disabled={disabled} aria-required={required || undefined} onChange={(e) => onChange(e.target.value)} />
    </div>
  );
}

function usePersonalForm(account: MeResponse | undefined) {
  const loaded = useMemo(() => profileFieldsFrom(account?.profile), [account?.profile]);
  const [form, setForm] = useState<ProfileFields>(loaded);
  // The form follows the loaded profile whenever one of its four fields changes.
  const loadedKey = JSON.stringify(loaded);
  useEffect(() => setForm(loaded), [loadedKey]); // eslint-disable-line react-hooks/exhaustive-deps
  return { loaded, form, set: (name: keyof ProfileFields) => (value: string) => setForm((f) => ({ ...f, [name]: value })) };
}

function PersonalInformationCard({ account, ready, onUserUpdated, t }: { account: MeResponse | undefined; ready: boolean; onUserUpdated(user: UserRecord): void; t: CmsText }) {
  const frozen = useAccountFrozen();
  const locked = frozen || !ready;
  const client = useClient();
  const queryClient = useQueryClient();
  const { loaded, form, set } = usePersonalForm(account);
  const save = useMutation({
    mutationFn: (fields: ProfileFields) => client.updateProfile(profileUpdateBody(fields)),
    onSuccess: async (result) => {
      if (result.user) onUserUpdated(result.user);
      await Promise.all(
        [settingsKeys.profile(), sharedKeys.dashboard(), sharedKeys.withdrawalEligibility()].map((queryKey) => queryClient.invalidateQueries({ queryKey })),
      );
    },
  });
  const valid = isProfileValid(form);
  const changed = isProfileChanged(form, loaded);
  const state = profileButtonState(save.isPending, changed);
  const dateId = useId();
  return (
    <SectionCard title={t('web.profile.personal_information')}>
      <form
        className="settings-form"
        onSubmit={(event) => {
          event.preventDefault();
          if (!profileSaveDisabled({ frozen: locked, saving: save.isPending, valid, changed })) save.mutate(form);
        }}
      >
        <p className="muted-text">{t('web.profile.your_username_is_shown_in_account_and_cannot_be_changed')}</p>
        <TextField label={t('web.profile.nickname')} value={form.nickname} onChange={set('nickname')} disabled={locked} required />
        <div className="settings-row">
          <TextField label={t('web.profile.first_name')} value={form.firstName} onChange={set('firstName')} disabled={locked} required />
          <TextField label={t('web.profile.last_name')} value={form.lastName} onChange={set('lastName')} disabled={locked} required />
        </div>
        <div className="settings-field">
          <FieldLabel htmlFor={dateId} required>
            {t('web.profile.date_of_birth')}
          </FieldLabel>
          <input id={dateId} className="text-input" type="date" max={latestBirthDate(new Date())} value={form.dateOfBirth} disabled={locked} aria-required onChange={(e) => set('dateOfBirth')(e.target.value)} />
        </div>
        <p className="muted-text">{t('web.profile.complete_these_details_before_requesting_a_withdrawal')}</p>
        <button type="submit" className={state === 'saved' ? 'settings-button settings-button--muted' : 'settings-button'} disabled={profileSaveDisabled({ frozen: locked, saving: save.isPending, valid, changed })}>
          {state === 'saving' ? t('web.profile.saving') : state === 'save' ? t('web.profile.save_profile') : t('web.profile.profile_saved')}
        </button>
        {save.isError && <ErrorNotice error={save.error} />}
      </form>
    </SectionCard>
  );
}

export function ProfileSection({ onUserUpdated }: { onUserUpdated(user: UserRecord): void }) {
  const { cmsText: t } = useWebScreenTexts(profileTexts);
  const { data: account, isPending, isError, error, refetch } = useProfileQuery();
  return (
    <div className="settings-columns">
      {isPending && <MutedText>Loading profile...</MutedText>}
      {isError && <ErrorNotice error={error} onRetry={() => void refetch()} />}
      <AccountCard account={account} t={t} />
      {/* Without the loaded profile a save could blank what the service holds. */}
      <PersonalInformationCard account={account} ready={!!account} onUserUpdated={onUserUpdated} t={t} />
    </div>
  );
}
