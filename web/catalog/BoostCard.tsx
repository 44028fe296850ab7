// One boost for sale: its look, terms, why it cannot be bought, and its button.
import { useId, type CSSProperties } from 'react';
import type { BoostOffer } from '../client';
import { InfoTile } from '../shell';
import { boostAccent, boostIconName, categoryLabel, reasonText } from './cardLooks';
import { catalogIcon, hasCatalogIcon } from './catalogIcons';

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
  const titleId = useId();
  const Icon = catalogIcon(boostIconName(boost, hasCatalogIcon));
  const accent = { '--catalog-accent': boostAccent(boost, position) } as CSSProperties;
  const button = boostButton(boost, frozen, inFlightKey);
  const reason = reasonText(boost.purchaseEligibility?.reason);
  return (
    <article className="catalog-card" style={accent} aria-labelledby={titleId}>
      <div className="catalog-card__head">
        <span className="catalog-card__icon">
          <Icon size={22} aria-hidden />
        </span>
        <div className="catalog-card__titles">
          <h3 id={titleId} className="catalog-card__title">{boost.name}</h3>
          {boost.shortDescription && <p className="catalog-card__text">{boost.shortDescription}</p>}
        </div>
        <span className="catalog-pill">{`${boost.priceUsdt ?? '0'} USDT`}</span>
      </div>
      <div className="catalog-card__tiles catalog-card__tiles--two">
        <InfoTile label="Type" value={categoryLabel(boost.category)} />
        <InfoTile label="Days" value={boost.durationDays ?? 0} />
      </div>
      {reason && <p className="catalog-card__reason">{reason}</p>}
      <button type="button" className="button button--primary catalog-card__button" disabled={button.disabled} title={button.tooltip} onClick={onPress}>
        {button.label}
      </button>
    </article>
  );
}
