// One boost for sale: its look, terms, why it cannot be bought, and its button.
import type { BoostOffer } from '../client';
import { InfoTile } from '../shell';
import { boostAccent, boostIconName, categoryLabel, reasonText } from './cardLooks';
import { catalogIcon, hasCatalogIcon } from './catalogIcons';
import { CatalogTile } from './CatalogTile';

export const BOOST_FROZEN_TOOLTIP = 'Account frozen: boost purchases are unavailable.';

export function boostButton(boost: BoostOffer, frozen: boolean, inFlightKey: string | null) {
  const canBuy = boost.purchaseEligibility?.canBuy === true;
  const existing = Boolean(boost.purchaseEligibility?.existingPaymentIntent?.id);
  const disabled = frozen || inFlightKey !== null || (!canBuy && !existing);
  if (frozen) return { disabled, label: 'Account Frozen', tooltip: BOOST_FROZEN_TOOLTIP };
  if (inFlightKey !== null && inFlightKey === boost.key) return { disabled, label: 'Checking...' };
  return { disabled, label: existing ? 'Continue Payment' : 'Purchase' };
}

export function BoostCard({ boost, position, frozen, inFlightKey, onPress }: { boost: BoostOffer; position: number; frozen: boolean; inFlightKey: string | null; onPress(): void }) {
  const reason = reasonText(boost.purchaseEligibility?.reason);
  return (
    <CatalogTile
      icon={catalogIcon(boostIconName(boost, hasCatalogIcon))}
      accent={boostAccent(boost, position)}
      title={boost.name}
      description={boost.shortDescription}
      price={`${boost.priceUsdt ?? '0'} USDT`}
      button={boostButton(boost, frozen, inFlightKey)}
      onPress={onPress}
    >
      <div className="catalog-card__tiles catalog-card__tiles--two">
        <InfoTile label="Type" value={categoryLabel(boost.category)} />
        <InfoTile label="Days" value={boost.durationDays ?? 0} />
      </div>
      {reason && <p className="catalog-card__reason">{reason}</p>}
    </CatalogTile>
  );
}
