// Card "Change Password". A changed password ends the recent identity confirmation, so the
// next sensitive action asks for the (new) password again.
import { useId, useState } from 'react';
import { useMutation } from '@tanstack/react-query';
import { ErrorNotice, SectionCard, useAccountFrozen, useServices, useWebScreenTexts } from '../shell';
import { profileTexts } from '../shell/texts/screens/profileTexts';
import { PasswordInput } from '../shell/widgets/PasswordInput';
import { FieldLabel } from './fields';
import { passwordChangeDisabled, passwordsMatch, type PasswordFields } from './securityForm';

const EMPTY: PasswordFields = { currentPassword: '', newPassword: '', confirmation: '' };

function PasswordField({ label, value, onChange, disabled, autoComplete }: { label: string; value: string; onChange(v: string): void; disabled: boolean; autoComplete: string }) {
  const id = useId();
  return (
    <div className="settings-field">
      <FieldLabel htmlFor={id} required>
        {label}
      </FieldLabel>
      <PasswordInput id={id} value={value} onChange={onChange} placeholder={label} autoComplete={autoComplete} disabled={disabled} />
    </div>
  );
}

export function PasswordCard() {
  const { cmsText: t } = useWebScreenTexts(profileTexts);
  const frozen = useAccountFrozen();
  const { client, unlockTokenStore } = useServices();
  const [form, setForm] = useState<PasswordFields>(EMPTY);
  const change = useMutation({
    mutationFn: async (fields: PasswordFields) => {
      if (!passwordsMatch(fields)) throw new Error(t('web.profile.new_password_confirmation_does_not_match'));
      await client.changePassword({ currentPassword: fields.currentPassword, newPassword: fields.newPassword });
    },
    onSuccess: async () => {
      await unlockTokenStore.clearUnlockToken();
      setForm(EMPTY);
    },
  });
  const set = (name: keyof PasswordFields) => (value: string) => setForm((f) => ({ ...f, [name]: value }));
  const disabled = passwordChangeDisabled(form, { frozen, pending: change.isPending });
  return (
    <SectionCard title={t('web.profile.change_password')}>
      <form
        className="settings-form"
        onSubmit={(event) => {
          event.preventDefault();
          if (!disabled) change.mutate(form);
        }}
      >
        <PasswordField label={t('web.profile.current_password')} value={form.currentPassword} onChange={set('currentPassword')} disabled={frozen} autoComplete="current-password" />
        <PasswordField label={t('web.profile.new_password')} value={form.newPassword} onChange={set('newPassword')} disabled={frozen} autoComplete="new-password" />
        <PasswordField label={t('web.profile.confirm_new_password')} value={form.confirmation} onChange={set('confirmation')} disabled={frozen} autoComplete="new-password" />
        <button type="submit" className="settings-button" disabled={disabled}>
          {frozen ? t('web.profile.account_frozen') : change.isPending ? t('web.profile.updating') : t('web.profile.change_password')}
        </button>
        {change.isSuccess && (
          <p className="settings-success" role="status">
            {t('web.profile.password_changed_successfully')}
          </p>
        )}
        {change.isError && <ErrorNotice error={change.error} />}
      </form>
    </SectionCard>
  );
}
