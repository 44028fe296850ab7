// One plan of the package list: its look, terms, the custom amount field, and its action button.
import { useId } from 'react';
import type { PackagePlan } from '../client';
import { InfoTile } from '../shell';
import { packageAccent, packageIconName } from './cardLooks';
import { catalogIcon, hasCatalogIcon } from './catalogIcons';
import { CatalogTile } from './CatalogTile';
import { RewardToggle } from './RewardToggle';
import {
  amountValid,
  cleanCustomAmount,
  customRange,
  customRangeHint,
  packageButton,
  rewardText,
  settleCustomAmount,
  targetAmount,
  type PackageActionKind,
} from './packageRules';

export interface PackageCardProps {
  plan: PackagePlan;
  position: number;
  action: { kind: PackageActionKind; label: string };
  estimate: { taps: string; percent: number };
  customText: string;
  onCustomText(text: string): void;
  showDollars: boolean;
  onToggleReward(): void;
  frozen: boolean;
  canBuyPackage: boolean;
  anyInFlight: boolean;
  paymentTokenId: string;
  onPress(): void;
}

export function PackageCard(props: PackageCardProps) {
  const { plan, action, customText, frozen } = props;
  const fieldId = useId();
  const hintId = useId();
  const target = targetAmount(plan, customText);
  const valid = amountValid(plan, target);
  const range = customRange(plan);
  const button = packageButton({ ...action, frozen, canBuyPackage: props.canBuyPackage, anyInFlight: props.anyInFlight, amountValid: valid, paymentTokenId: props.paymentTokenId });
  const percent = plan.isCustom ? props.estimate.percent : plan.interestPercent;
  const price = plan.fixedAmountUsdt ? `${plan.fixedAmountUsdt} USDT` : 'Custom';
  const showHint = plan.isCustom && customText !== '' && !valid;
  return (
    <CatalogTile
      icon={catalogIcon(packageIconName(plan, hasCatalogIcon))}
      accent={packageAccent(plan, props.position)}
      title={plan.name}
      description={plan.shortDescription}
      price={price}
      button={{ disabled: !button.enabled, label: button.label, tooltip: button.tooltip }}
      onPress={props.onPress}
    >
      <div className="catalog-card__tiles">
        <InfoTile label="Days" value={plan.durationDays ?? 0} />
        <InfoTile label="Taps / Daily" value={plan.isCustom ? props.estimate.taps : (plan.dailyAllowedHits ?? 0)} />
        <InfoTile label="Reward" value={rewardText(target, percent, props.showDollars)} action={<RewardToggle onToggle={props.onToggleReward} />} />
      </div>
      {plan.isCustom && (
        <div className="catalog-field">
          <label htmlFor={fieldId} className="catalog-field__label">Custom amount</label>
          <input
            id={fieldId}
            className="catalog-field__input"
            inputMode="decimal"
            placeholder="Enter custom amount in USDT"
            value={customText}
            disabled={frozen}
            aria-invalid={showHint || undefined}
            aria-describedby={showHint ? hintId : undefined}
            onChange={(event) => props.onCustomText(cleanCustomAmount(event.target.value, range))}
            onBlur={() => props.onCustomText(settleCustomAmount(customText, range))}
          />
          {showHint && <p id={hintId} className="catalog-field__hint">{customRangeHint(range)}</p>}
        </div>
      )}
    </CatalogTile>
  );
}
