// Card "Two-Factor Authentication": status, then disable, confirm a started setup, or start one.
import { useState } from 'react';
import { useMutation, useQueryClient } from '@tanstack/react-query';
import { ErrorNotice, InfoTile, MutedText, SectionCard, formatDateTime, useAccountFrozen, useClient, useWebScreenTexts } from '../shell';
import { profileTexts } from '../shell/texts/screens/profileTexts';
import { CodeField, CopyField } from './fields';
import { settingsKeys } from './keys';
import { isCompleteCode } from './securityForm';
import type { TwoFactorSetupResponse } from '../client';
import { useSecurityQuery } from './useSettingsData';

type CmsText = ReturnType<typeof useWebScreenTexts>['cmsText'];

function DisableBox({ t }: { t: CmsText }) {
  const frozen = useAccountFrozen();
  const client = useClient();
  const queryClient = useQueryClient();
  const [code, setCode] = useState('');
  const disable = useMutation({
    mutationFn: (value: string) => client.disableTwoFactor(value),
    onSuccess: async () => {
      setCode('');
      await queryClient.invalidateQueries({ queryKey: settingsKeys.security() });
    },
  });
  return (
    <form
      className="settings-box"
      onSubmit={(event) => {
        event.preventDefault();
        if (!frozen && !disable.isPending && isCompleteCode(code)) disable.mutate(code);
      }}
    >
      <h3 className="settings-subheading">{t('web.profile.disable_2fa')}</h3>
      <p className="muted-text">{t('web.profile.enter_your_google_authenticator_code_to_disable_2fa')}</p>
      <CodeField label={t('web.profile.authentication_code')} value={code} onChange={setCode} disabled={frozen} required />
      <button type="submit" className="settings-button settings-button--danger" disabled={frozen || disable.isPending || !isCompleteCode(code)}>
        {disable.isPending ? t('web.profile.disabling') : t('web.profile.disable_2fa')}
      </button>
      {disable.isError && <ErrorNotice error={disable.error} />}
    </form>
  );
}

function SetupFlow({ t }: { t: CmsText }) {
  const frozen = useAccountFrozen();
  const client = useClient();
  const queryClient = useQueryClient();
  const [setup, setSetup] = useState<TwoFactorSetupResponse | null>(null);
  const [code, setCode] = useState('');
  const start = useMutation({
    mutationFn: () => client.setupTwoFactor(),
    onSuccess: (data) => {
      setSetup(data);
      setCode('');
    },
  });
  const confirm = useMutation({
    mutationFn: (value: string) => client.confirmTwoFactor(value),
    onSuccess: async () => {
      setSetup(null);
      setCode('');
      await queryClient.invalidateQueries({ queryKey: settingsKeys.security() });
    },
  });
  const cancel = () => {
    setSetup(null);
    setCode('');
    confirm.reset();
  };
  if (!setup) {
    return (
      <div className="settings-box">
        <button type="button" className="settings-button" disabled={frozen || start.isPending} onClick={() => start.mutate()}>
          {start.isPending ? t('web.profile.preparing') : t('web.profile.setup_google_authenticator')}
        </button>
        {start.isError && <ErrorNotice error={start.error} />}
      </div>
    );
  }
  return (
    <form
      className="settings-box"
      onSubmit={(event) => {
        event.preventDefault();
        if (!frozen && !confirm.isPending && isCompleteCode(code)) confirm.mutate(code);
      }}
    >
      <h3 className="settings-subheading">{t('web.profile.scan_qr_code')}</h3>
      <p className="muted-text">{t('web.profile.add_this_account_in_google_authenticator_then_enter_the_6_digit_c')}</p>
      {setup.qrCodeDataUrl && <img className="settings-qr" src={setup.qrCodeDataUrl} alt={t('web.profile.two_factor_qr_code')} width={180} height={180} />}
      <CopyField label={t('web.profile.secret')} value={setup.secret ?? ''} />
      <CodeField label={t('web.profile.authentication_code')} value={code} onChange={setCode} disabled={frozen} required />
      <div className="settings-actions">
        <button type="submit" className="settings-button" disabled={frozen || confirm.isPending || !isCompleteCode(code)}>
          {confirm.isPending ? t('web.profile.confirming') : t('web.profile.confirm_2fa')}
        </button>
        <button type="button" className="settings-button settings-button--ghost" onClick={cancel}>
          {t('web.profile.cancel')}
        </button>
      </div>
      {start.isError && <ErrorNotice error={start.error} />}
      {confirm.isError && <ErrorNotice error={confirm.error} />}
    </form>
  );
}

export function TwoFactorCard() {
  const { cmsText: t } = useWebScreenTexts(profileTexts);
  const { data: security, isPending, isError, error, refetch } = useSecurityQuery();
  const enabled = security?.twoFactor?.enabled === true;
  const lastUsed = security?.twoFactor?.lastUsedAt;
  return (
    <SectionCard title={t('web.profile.two_factor_authentication')}>
      <div className="settings-tiles">
        <InfoTile label={t('web.profile.2fa_status')} value={enabled ? t('web.profile.enabled') : t('web.profile.disabled')} />
        <InfoTile label={t('web.profile.last_used')} value={lastUsed ? formatDateTime(lastUsed) : '—'} />
      </div>
      {isPending ? <MutedText>Loading security settings...</MutedText> : isError ? <ErrorNotice error={error} onRetry={() => void refetch()} /> : enabled ? <DisableBox t={t} /> : <SetupFlow t={t} />}
    </SectionCard>
  );
}
