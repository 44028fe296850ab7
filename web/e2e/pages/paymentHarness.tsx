// Browser-test page: the signed-in user's open payments as summary cards, each
// opening the real payment dialog inside the real wallet provider, against the
// service stand-in. Built only for the browser tests (see paymentPages.ts).
import { useQuery } from '@tanstack/react-query';
import { useState } from 'react';
import { mountPage } from '../../app/mountPage';
import type { PaymentIntent } from '../../client';
import { isOpenIntent, PaymentDialog, PaymentSummaryCard, WalletProvider } from '../../payments';
import { paymentIntentsQueryOptions } from '../../shell/sharedQueries';
import { failureText } from '../../shell/errors/failureText';
import { useClient } from '../../shell/services';

function OpenPayments() {
  const client = useClient();
  const intents = useQuery(paymentIntentsQueryOptions(client));
  const [shown, setShown] = useState<PaymentIntent | null>(null);
  const open = (intents.data ?? []).filter((intent) => isOpenIntent(intent));
  return (
    <main className="shell__content" style={{ padding: '1.5rem', display: 'grid', gap: '0.75rem', maxWidth: '32rem' }}>
      <h1>Open payments</h1>
      {intents.isPending && <p>Loading payments...</p>}
      {intents.isError && <p role="alert">{failureText(intents.error)}</p>}
      {intents.isSuccess && open.length === 0 && <p>No open payments.</p>}
      {open.map((intent) => (
        <PaymentSummaryCard key={intent.id} intent={intent} cancelling={false} onPay={() => setShown(intent)} onCancel={() => undefined} />
      ))}
      {shown && <PaymentDialog intent={shown} onClear={() => setShown(null)} />}
    </main>
  );
}

mountPage(
  <WalletProvider>
    <OpenPayments />
  </WalletProvider>,
);
