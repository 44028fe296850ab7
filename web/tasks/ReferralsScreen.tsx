// The referrals tab: the user's code and invite link, milestone progress and the invited users.
import { useQuery } from '@tanstack/react-query';
import { Copy, Gift, ShieldCheck, Users } from 'lucide-react';
import { buildSettings } from '../client/settings';
import { ErrorNotice, MutedText, SectionCard, StatCard, StatusPill, useClient, useSessionGate } from '../shell';
import type { InvitedUser, MilestoneRule } from './model';
import { referralCodeQueryOptions, referralsQueryOptions } from './queries';
import { NO_CODE, inviteLink, joinedDate, milestoneBadge, milestoneBarWidth, shownCode, thresholdLine } from './referralRules';
import { useCopyMark } from './useCopyMark';
import './tasks.css';

export function ReferralsScreen({ webAppOrigin = buildSettings.webAppOrigin }: { webAppOrigin?: string }) {
  const client = useClient();
  const enabled = useSessionGate();
  const code = useQuery(referralCodeQueryOptions(client, enabled));
  const referrals = useQuery(referralsQueryOptions(client, enabled));
  const data = referrals.data;
  // A read that failed before any answer has nothing to count: a dash, not a zero.
  const count = (value: number | undefined) => (referrals.isError && data === undefined ? '—' : (value ?? 0));
  return (
    <div className="referrals-screen">
      <div className="referrals-stats">
        <StatCard label="Total Invited" value={count(data?.totalInvited)} icon={Users} />
        <StatCard label="Qualified" value={count(data?.qualifiedInvited)} icon={ShieldCheck} />
        <StatCard label="Package Qualified" value={count(data?.packageQualifiedInvited)} icon={Gift} />
      </div>
      <div className="referrals-pair">
        <ReferralCodeCard code={code.data ?? null} webAppOrigin={webAppOrigin} />
        <SectionCard title="Referral Milestone">
          {data && data.milestoneRules.length > 0 ? (
            data.milestoneRules.map((rule) => <MilestoneBlock key={rule.id} rule={rule} />)
          ) : (
            <MutedText>No active referral milestone reward is configured.</MutedText>
          )}
        </SectionCard>
      </div>
      <SectionCard title="Invited Users">
        {referrals.isPending && <MutedText>Loading referrals...</MutedText>}
        {referrals.isError && <ErrorNotice error={referrals.error} onRetry={() => void referrals.refetch()} />}
        {data && data.invited.length === 0 && <MutedText>No invited users yet.</MutedText>}
        {data && data.invited.length > 0 && (
          <ul className="invited-list">
            {data.invited.map((invited) => (
              <InvitedCard key={invited.id} invited={invited} />
            ))}
          </ul>
        )}
      </SectionCard>
    </div>
  );
}

function ReferralCodeCard({ code, webAppOrigin }: { code: string | null; webAppOrigin: string }) {
  const { copied, copy } = useCopyMark<'code' | 'link'>();
  const shown = shownCode(code);
  const link = inviteLink(webAppOrigin, code);
  const noCode = shown === NO_CODE;
  return (
    <SectionCard title="Your Referral Code">
      <div className="referral-row">
        <span className="referral-code" data-testid="referral-code">{shown}</span>
        <CopyButton label="Copy referral code" disabled={noCode} onCopy={() => copy('code', shown)} />
      </div>
      <p className="copied-mark" role="status">{copied === 'code' ? 'Copied' : ''}</p>
      <div className="invite-box">
        <p className="muted-label">Invite link</p>
        <div className="referral-row">
          <span className="invite-link" data-testid="invite-link">{link}</span>
          <CopyButton label="Copy invite link" disabled={noCode} onCopy={() => copy('link', link)} />
        </div>
        <p className="copied-mark" role="status">{copied === 'link' ? 'Copied' : ''}</p>
      </div>
    </SectionCard>
  );
}

function CopyButton({ label, disabled, onCopy }: { label: string; disabled: boolean; onCopy(): void }) {
  return (
    <button type="button" className="icon-button" title={label} aria-label={label} disabled={disabled} onClick={onCopy}>
      <Copy size={18} aria-hidden />
    </button>
  );
}

function MilestoneBlock({ rule }: { rule: MilestoneRule }) {
  const width = milestoneBarWidth(rule);
  return (
    <div className="milestone">
      <div className="task-card__head">
        <div>
          <h3 className="task-card__title">{rule.title}</h3>
          {rule.description && <p className="task-card__text">{rule.description}</p>}
          <p className="task-card__text">{thresholdLine(rule.threshold)}</p>
        </div>
        <span className={rule.completedMilestones > 0 ? 'badge-pill badge-pill--strong' : 'badge-pill'}>
          {milestoneBadge(rule.completedMilestones)}
        </span>
      </div>
      <div className="milestone__reward">
        <p className="muted-label">Reward</p>
        <p className="milestone__value">{rule.rewardText}</p>
      </div>
      <p className="milestone__progress">
        <span className="muted-label">Current Progress</span> <strong>{`${rule.currentMilestoneProgress} / ${rule.threshold}`}</strong>
      </p>
      <div className="progress-bar" role="progressbar" aria-label={rule.title} aria-valuemin={0} aria-valuemax={100} aria-valuenow={Math.round(width)}>
        <div className="progress-bar__fill" style={{ width: `${width}%` }} />
      </div>
      <p className="task-card__text">{`Total package-qualified referrals: ${rule.packageQualifiedInvited}`}</p>
    </div>
  );
}

function InvitedCard({ invited }: { invited: InvitedUser }) {
  return (
    <li className="invited-card">
      <div>
        <p className="invited-card__name">{invited.nickname}</p>
        <p className="task-card__text">{`Joined: ${joinedDate(invited.appliedAt)}`}</p>
      </div>
      <StatusPill value={invited.status} />
      <p className="task-card__text invited-card__facts">
        {`Verified: ${invited.emailVerifiedAt ? 'Yes' : 'No'}`} <span aria-hidden>•</span>{' '}
        {`Packages: ${invited.packagePurchaseQualifiedCount}`}
      </p>
    </li>
  );
}
