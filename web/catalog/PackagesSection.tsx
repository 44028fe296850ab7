// The "Packages" tab: the active package, then every plan with its action.
import type { ClientPackages } from '../client';
import { ErrorNotice, InfoTile, MutedText, SectionCard, statusLabel } from '../shell';
import { packagesBanner } from './cardLooks';
import { PackageCard } from './PackageCard';
import { RewardToggle } from './RewardToggle';
import { activePackageAmount, availableRange, customEstimate, packageAction, rewardText, sortPackages, targetAmount } from './packageRules';

export interface PackagesSectionProps {
  packages: ClientPackages | undefined;
  loading: boolean;
  error: unknown;
  /** Reads the catalog again after a failure. */
  onRetry(): void;
  customText: string;
  onCustomText(text: string): void;
  showDollars: boolean;
  onToggleReward(): void;
  frozen: boolean;
  paymentTokenId: string;
  /** The plan key whose change is being created, if any. */
  inFlightKey: string | null;
  onPress(key: string): void;
  onOpenActivity(): void;
}

function ActivePackageCard({ packages, showDollars, onToggleReward }: Pick<PackagesSectionProps, 'packages' | 'showDollars' | 'onToggleReward'>) {
  const active = packages?.activeUserPackage;
  if (!active) {
    return (
      <SectionCard title="Active Package">
        <MutedText>No active premium package.</MutedText>
      </SectionCard>
    );
  }
  const reward = rewardText(Number(active.amountUsdtSnapshot), active.interestPercentSnapshot, showDollars);
  return (
    <SectionCard title="Active Package">
      <p className="catalog-active__name">{active.nameSnapshot}</p>
      <p className="catalog-active__line">
        {`${active.amountUsdtSnapshot ?? '0'} USDT · ${reward} reward · ${statusLabel(active.status, 'Pending')}`}
      </p>
      <div className="catalog-tiles">
        <InfoTile label="Taps / Daily" value={active.dailyAllowedHitsSnapshot ?? '0'} />
        <InfoTile label="Total Taps" value={active.totalAllowedHitsSnapshot ?? '0'} />
        <InfoTile label="Amount" value={`${active.amountUsdtSnapshot ?? '0'} USDT`} />
        <InfoTile label="Reward" value={reward} action={<RewardToggle onToggle={onToggleReward} />} />
      </div>
    </SectionCard>
  );
}

export function PackagesSection(props: PackagesSectionProps) {
  const { packages } = props;
  const plans = sortPackages(packages?.items ?? []);
  const range = availableRange(plans);
  const activeAmount = activePackageAmount(packages?.activeUserPackage, plans);
  const estimate = customEstimate(plans, Number(props.customText));
  const banner = packages ? packagesBanner(packages.purchaseEligibility) : { text: '', openActivity: false };
  return (
    <>
      <ActivePackageCard packages={packages} showDollars={props.showDollars} onToggleReward={props.onToggleReward} />
      <SectionCard title="All Packages">
        {props.loading && <MutedText>Loading packages...</MutedText>}
        {props.error !== null && <ErrorNotice error={props.error} onRetry={props.onRetry} />}
        {banner.text && (
          <div className="catalog-banner" role="status">
            <span>{banner.text}</span>
            {banner.openActivity && (
              <button type="button" className="button button--secondary" onClick={props.onOpenActivity}>
                Open Activity
              </button>
            )}
          </div>
        )}
        {!props.loading && plans.length === 0 && <MutedText>No packages available.</MutedText>}
        {plans.length > 0 && (
          <div className="catalog-grid">
            {plans.map((plan, position) => (
              <PackageCard
                key={plan.key ?? plan.id ?? position}
                plan={plan}
                position={position}
                action={packageAction({
                  plan,
                  target: targetAmount(plan, props.customText),
                  hasActive: Boolean(packages?.activeUserPackage),
                  activeAmount,
                  range,
                  creating: props.inFlightKey !== null && props.inFlightKey === plan.key,
                })}
                estimate={estimate}
                customText={props.customText}
                onCustomText={props.onCustomText}
                showDollars={props.showDollars}
                onToggleReward={props.onToggleReward}
                frozen={props.frozen}
                canBuyPackage={packages?.purchaseEligibility?.canBuyPackage === true}
                anyInFlight={props.inFlightKey !== null}
                paymentTokenId={props.paymentTokenId}
                onPress={() => plan.key !== undefined && props.onPress(plan.key)}
              />
            ))}
          </div>
        )}
      </SectionCard>
    </>
  );
}
