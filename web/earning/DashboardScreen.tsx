// The first tab: points, today's taps, pending payments, withdrawable sources,
// the active package and the user's statistics.
import { useQuery } from '@tanstack/react-query';
import { Gift, Target, Users, Zap } from 'lucide-react';
import type { Dashboard } from '../client';
import { useClient } from '../shell/services';
import { useSessionGate } from '../shell/sessionGate';
import { dashboardQueryOptions, paymentIntentsQueryOptions, withdrawalEligibilityQueryOptions } from '../shell/sharedQueries';
import { useWebScreenTexts } from '../shell/texts/useWebScreenTexts';
import { dashboardTexts } from '../shell/texts/screens/dashboardTexts';
import { formatDateTime } from '../shell/helpers/formatDateTime';
import { statusLabel } from '../shell/helpers/statusLabel';
import { ErrorNotice } from '../shell/widgets/ErrorNotice';
import { InfoTile } from '../shell/widgets/InfoTile';
import { MutedText } from '../shell/widgets/MutedText';
import { SectionCard } from '../shell/widgets/SectionCard';
import { StatCard } from '../shell/widgets/StatCard';
import { dashboardView, shownText, type EarningMode } from './dashboardData';
import { eligibleSources, formatUsdt, openPaymentCount, pointsFor } from './dashboardRules';
import './earning.css';

export interface DashboardScreenProps {
  dashboard: Dashboard | null;
  earningMode: EarningMode;
  setActiveTab(key: 'history' | 'tap' | 'wallet'): void;
}

function countText(value: unknown): string {
  return value === undefined || value === null || value === '' ? '0' : String(value);
}

function timestamp(value: unknown): string {
  return formatDateTime(typeof value === 'string' || typeof value === 'number' ? value : null);
}

export function DashboardScreen({ dashboard, earningMode, setActiveTab }: DashboardScreenProps) {
  const { cmsText } = useWebScreenTexts(dashboardTexts);
  const client = useClient();
  const enabled = useSessionGate();
  const intents = useQuery(paymentIntentsQueryOptions(client, enabled));
  const eligibility = useQuery(withdrawalEligibilityQueryOptions(client, enabled));
  // The shell polls the dashboard; this only reads whether its last read failed, so the figures
  // shown are known to be the last ones received.
  const dashboardRead = useQuery({ ...dashboardQueryOptions(client), enabled: false });

  const points = pointsFor(dashboard, earningMode);
  const { freeMode, premium, activePackage } = dashboardView(dashboard);
  const tasks = dashboard?.tasks;
  const statistics = dashboard?.statistics ?? {};
  const openPayments = openPaymentCount(intents.data, Date.now());
  const sources = eligibleSources(eligibility.data);

  return (
    <div className="dash" aria-busy={dashboard === null}>
      {dashboardRead.isError && <ErrorNotice error={dashboardRead.error} onRetry={() => void dashboardRead.refetch()} />}
      {openPayments > 0 && (
        <div className="card dash-banner" role="status">
          <div>
            <p className="dash-banner__title">
              {cmsText('web.dashboard.you_have')} {openPayments} {cmsText('web.dashboard.pending_payment')}
              {openPayments === 1 ? '' : 's'}
            </p>
            <p className="dash-banner__text">{cmsText('web.dashboard.open_activity_to_continue_check_or_cancel_pending_payments')}</p>
          </div>
          <button type="button" className="button button--primary" onClick={() => setActiveTab('history')}>
            {cmsText('web.dashboard.go_to_activity')}
          </button>
        </div>
      )}

      <div className="dash-top">
        <div className="dash-stats">
          <StatCard label={cmsText('web.dashboard.available_points')} value={points.available} icon={Zap} />
          <StatCard label={cmsText('web.dashboard.total_earned_points')} value={points.totalEarned} icon={Target} />
          <StatCard label={cmsText('web.dashboard.tasks_completed')} value={countText(tasks?.completedTotal)} icon={Gift} />
          <StatCard label={cmsText('web.dashboard.referrals')} value={countText(statistics.totalReferrals)} icon={Users} />
        </div>
        <section className="card dash-today">
          <p className="dash-today__mode">
            {cmsText('web.dashboard.today')} {earningMode === 'premium' ? cmsText('web.dashboard.premium') : cmsText('web.dashboard.free')}
          </p>
          <p className="dash-today__points" data-testid="dashboard-today-points">
            {points.earnedToday} {cmsText('web.dashboard.points')}
          </p>
          <button type="button" className="button button--primary dash-today__start" onClick={() => setActiveTab('tap')}>
            <span className="dash-start-short">{cmsText('web.dashboard.start')}</span>
            <span className="dash-start-long">{cmsText('web.dashboard.start_earning')}</span>
          </button>
          <div className="dash-tiles">
            <InfoTile
              label={cmsText('web.dashboard.free_taps')}
              value={`${shownText(freeMode.remainingDailyHits)} / ${shownText(freeMode.dailyHits)}`}
            />
            <InfoTile
              label={cmsText('web.dashboard.premium_taps')}
              value={`${shownText(premium.remainingDailyHits)} / ${shownText(activePackage?.dailyAllowedHitsSnapshot)}`}
            />
          </div>
        </section>
      </div>

      {sources.length > 0 && (
        <SectionCard title={cmsText('web.dashboard.eligible_withdrawal_sources')}>
          {sources.map((source) => (
            <div key={source.key} className="dash-source">
              <div>
                <p className="dash-source__title">{source.kind === 'package' ? source.packageName : cmsText('web.dashboard.free_mode_reward')}</p>
                <p className="dash-source__text">
                  {source.kind === 'package' ? cmsText('web.dashboard.available_package_reward') : cmsText('web.dashboard.available_free_reward')}
                </p>
              </div>
              <div className="dash-source__actions">
                <span className="status-pill status-pill--primary">{cmsText('web.dashboard.eligible')}</span>
                <button type="button" className="button button--primary" onClick={() => setActiveTab('wallet')}>
                  {cmsText('web.dashboard.open_withdrawals')}
                </button>
              </div>
            </div>
          ))}
        </SectionCard>
      )}

      <SectionCard title={cmsText('web.dashboard.active_package')}>
        {activePackage ? (
          <>
            <p className="dash-package__name">{String(activePackage.nameSnapshot ?? '')}</p>
            <p className="dash-package__line">
              {String(activePackage.amountUsdtSnapshot ?? '')} USDT · {String(activePackage.interestPercentSnapshot ?? '')}
              {cmsText('web.dashboard.reward')} {statusLabel(activePackage.status as string | null | undefined, 'Pending')}
            </p>
            <div className="dash-tiles">
              <InfoTile label={cmsText('web.dashboard.daily')} value={shownText(activePackage.dailyAllowedHitsSnapshot)} />
              <InfoTile label={cmsText('web.dashboard.total_taps')} value={shownText(activePackage.totalAllowedHitsSnapshot)} />
              <InfoTile label={cmsText('web.dashboard.amount')} value={`${String(activePackage.amountUsdtSnapshot ?? '')} USDT`} />
              <InfoTile label={cmsText('web.dashboard.matures')} value={timestamp(activePackage.maturesAt)} />
            </div>
          </>
        ) : (
          <MutedText>{cmsText('web.dashboard.no_active_premium_package')}</MutedText>
        )}
      </SectionCard>

      <SectionCard title={cmsText('web.dashboard.user_statistics')}>
        <div className="dash-tiles">
          <InfoTile label={cmsText('web.dashboard.package_earnings')} value={formatUsdt(statistics.totalPackageEarnedUsdt)} />
          <InfoTile label={cmsText('web.dashboard.account_created')} value={timestamp(statistics.accountCreatedAt)} />
          <InfoTile label={cmsText('web.dashboard.package_spending')} value={formatUsdt(statistics.totalPackageSpentUsdt)} />
          <InfoTile label={cmsText('web.dashboard.total_referrals')} value={countText(statistics.totalReferrals)} />
        </div>
      </SectionCard>
    </div>
  );
}
