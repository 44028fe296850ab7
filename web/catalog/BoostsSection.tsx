// The "Boosts" tab: the active boosts, then the multiplier and multifinger boosts for sale.
import type { BoostOffer, ClientBoosts } from '../client';
import { ErrorNotice, ListRow, MutedText, SectionCard, formatDateTime } from '../shell';
import { BoostCard } from './BoostCard';
import { categoryLabel } from './cardLooks';
import { splitBoosts } from './packageRules';

export interface BoostsSectionProps {
  boosts: ClientBoosts | undefined;
  loading: boolean;
  error: unknown;
  /** Reads the catalog again after a failure. */
  onRetry(): void;
  frozen: boolean;
  inFlightKey: string | null;
  /** The last failed purchase, shown until the next attempt. */
  purchaseError: unknown;
  onPress(key: string): void;
}

function effectText(category: string | undefined, value: string | undefined) {
  return category === 'multiplier' ? `${value ?? ''}x` : `${value ?? ''}x taps`;
}

function BoostList({ title, boosts, ...card }: { title: string; boosts: BoostOffer[] } & Pick<BoostsSectionProps, 'frozen' | 'inFlightKey' | 'onPress'>) {
  if (boosts.length === 0) return null;
  return (
    <SectionCard title={title}>
      <div className="catalog-grid">
        {boosts.map((boost, position) => (
          <BoostCard
            key={boost.key ?? boost.id ?? position}
            boost={boost}
            position={position}
            frozen={card.frozen}
            inFlightKey={card.inFlightKey}
            onPress={() => boost.key !== undefined && card.onPress(boost.key)}
          />
        ))}
      </div>
    </SectionCard>
  );
}

export function BoostsSection({ boosts, loading, error, onRetry, purchaseError, ...card }: BoostsSectionProps) {
  const active = boosts?.activeBoosts ?? [];
  const { multiplier, multifinger } = splitBoosts(boosts?.items ?? []);
  return (
    <>
      <SectionCard title="Active Boosts">
        {loading && <MutedText>Loading boosts...</MutedText>}
        {error !== null && <ErrorNotice error={error} onRetry={onRetry} />}
        {!loading && active.length === 0 && <MutedText>No active boosts.</MutedText>}
        {active.map((boost, index) => (
          <ListRow
            key={boost.id ?? index}
            title={boost.nameSnapshot}
            description={`${categoryLabel(boost.category)} · Expires ${formatDateTime(boost.expiresAt)}`}
            right={effectText(boost.category, boost.effectValueSnapshot)}
          />
        ))}
      </SectionCard>
      <BoostList title="Multiplier Boosts" boosts={multiplier} {...card} />
      <BoostList title="Multifinger Boosts" boosts={multifinger} {...card} />
      {!loading && multiplier.length === 0 && multifinger.length === 0 && (
        <SectionCard title="Available Boosts">
          <MutedText>No boosts available.</MutedText>
        </SectionCard>
      )}
      {purchaseError !== null && <ErrorNotice error={purchaseError} />}
    </>
  );
}
