// The "Packages" and "Boosts" tabs: one screen, two sections. Every purchase re-reads the offer
// first and is paid through a payment intent; a downgrade is applied without payment.
import { useCallback, useEffect, useState } from 'react';
import { useQuery } from '@tanstack/react-query';
import { NoticeDialog, isTabKey, useAccountFrozen, useClient, useSessionGate, type Notice, type TabKey } from '../shell';
import { FrozenAccountBanner } from '../shell/frozen';
import { PaymentDialog } from '../payments';
import { BoostsSection } from './BoostsSection';
import { DowngradeDialog, type PendingDowngrade } from './DowngradeDialog';
import { PackagesSection } from './PackagesSection';
import { boostsQueryOptions, packagesQueryOptions, paymentMethodsQueryOptions } from './queries';
import { useCatalogFlows, type OpenIntent } from './useCatalogFlows';
import './catalog.css';

export type CatalogSection = 'packages' | 'boosts';

export interface CatalogScreenProps {
  section: CatalogSection;
  setActiveTab(key: TabKey): void;
}

export function CatalogScreen({ section, setActiveTab }: CatalogScreenProps) {
  const client = useClient();
  const frozen = useAccountFrozen();
  const enabled = useSessionGate();
  const packages = useQuery(packagesQueryOptions(client, enabled));
  const boosts = useQuery(boostsQueryOptions(client, enabled));
  const methods = useQuery(paymentMethodsQueryOptions(client, enabled));

  const [customText, setCustomText] = useState('');
  const [showDollars, setShowDollars] = useState(false);
  const [openIntent, setOpenIntent] = useState<OpenIntent | null>(null);
  const [paymentTokenId, setPaymentTokenId] = useState('');
  const [notice, setNotice] = useState<Notice | null>(null);
  const [pendingDowngrade, setPendingDowngrade] = useState<PendingDowngrade | null>(null);

  // The first listed method pays, chosen once when the list arrives.
  const firstTokenId = methods.data?.items?.[0]?.token?.id;
  useEffect(() => {
    if (firstTokenId && paymentTokenId === '') setPaymentTokenId(firstTokenId);
  }, [firstTokenId, paymentTokenId]);

  const flows = useCatalogFlows({ paymentTokenId, customText, pendingDowngrade, setNotice, setOpenIntent, setPendingDowngrade });
  const clearIntent = useCallback(() => setOpenIntent(null), []);
  const toggleReward = useCallback(() => setShowDollars((shown) => !shown), []);
  const goTo = useCallback(
    (tab: string) => {
      setNotice(null);
      if (isTabKey(tab)) setActiveTab(tab);
    },
    [setActiveTab],
  );

  const packageInFlight = flows.packageMutation.isPending ? (flows.packageMutation.variables?.packageKey ?? null) : null;
  const boostInFlight = flows.boostMutation.isPending ? (flows.boostMutation.variables?.boostKey ?? null) : null;

  return (
    <div className="catalog-screen">
      {openIntent && <PaymentDialog intent={openIntent} onClear={clearIntent} />}
      {notice && <NoticeDialog notice={notice} onClose={() => setNotice(null)} onNavigate={goTo} />}
      {pendingDowngrade && (
        <DowngradeDialog
          pending={pendingDowngrade}
          busy={flows.packageMutation.isPending}
          onClose={() => setPendingDowngrade(null)}
          onConfirm={() => void flows.confirmDowngrade()}
        />
      )}
      {frozen && <FrozenAccountBanner />}
      {section === 'packages' ? (
        <PackagesSection
          packages={packages.data}
          loading={packages.isPending && packages.fetchStatus !== 'idle'}
          error={packages.error}
          onRetry={() => void packages.refetch()}
          customText={customText}
          onCustomText={setCustomText}
          showDollars={showDollars}
          onToggleReward={toggleReward}
          frozen={frozen}
          paymentTokenId={paymentTokenId}
          inFlightKey={packageInFlight}
          onPress={(key) => void flows.pressPackage(key)}
          onOpenActivity={() => goTo('history')}
        />
      ) : (
        <BoostsSection
          boosts={boosts.data}
          loading={boosts.isPending && boosts.fetchStatus !== 'idle'}
          error={boosts.error}
          onRetry={() => void boosts.refetch()}
          frozen={frozen}
          inFlightKey={boostInFlight}
          purchaseError={flows.boostMutation.error}
          onPress={(key) => void flows.pressBoost(key)}
        />
      )}
    </div>
  );
}
