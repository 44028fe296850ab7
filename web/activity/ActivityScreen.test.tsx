// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { ApiError } from '../client/ApiError';
import { decodeHistoryPage, decodePaymentIntents } from '../client';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';
import type { FakeClientMethods } from '../test-support/fakeClient';
import { ActivityScreen } from './ActivityScreen';

afterEach(cleanup);

const HOUR = 3_600_000;

function renderScreen(client: FakeClientMethods) {
  const queryClient = createTestQueryClient();
  render(
    <TestServices services={createTestServices(client)}>
      <QueryClientProvider client={queryClient}>
        <ActivityScreen />
      </QueryClientProvider>
    </TestServices>,
  );
  return queryClient;
}

const records = (items: unknown[], total?: number) => decodeHistoryPage({ items, total });

describe('ActivityScreen', { timeout: 20_000 }, () => {
  it('counts the service total, takes the filter as a missing type, and lists only intents still open here', async () => {
    const history = vi.fn(async ({ type }: { type?: string | null } = {}) =>
      type === 'boosts'
        ? records([{ id: 'h2', title: 'Boost Payment', direction: '', amountText: '-15 USDT', createdAt: '2026-03-01T10:00:00Z' }], 1)
        : records([{ id: 'h1', type: 'packages', direction: 'debit', title: 'Package Purchase By Admin · Gold', amountText: '', createdAt: '2026-03-01T10:00:00Z' }], 42),
    );
    const paymentIntents = vi.fn(async () =>
      decodePaymentIntents([
        { id: 'open-1', status: 'pending', targetType: 'package', expiresAt: new Date(Date.now() + HOUR).toISOString() },
        { id: 'stale-1', status: 'pending', targetType: 'boost', expiresAt: new Date(Date.now() - HOUR).toISOString() },
        { id: 'done-1', status: 'confirmed', targetType: 'withdrawal_fee', expiresAt: new Date(Date.now() + HOUR).toISOString() },
      ]),
    );
    renderScreen({ history, paymentIntents });
    await screen.findByText('Gold Package Purchase');
    expect(document.querySelector('.activity-total__number')?.textContent).toBe('42');
    expect(screen.getByText('Total activity records')).toBeTruthy();
    // An empty amount shows a dash.
    expect(screen.getByRole('button', { name: /Gold Package Purchase/ }).textContent).toContain('—');
    expect(history).toHaveBeenCalledWith({ type: 'all', page: 1, pageSize: 30 });
    // Only the open package intent is listed: the boost one expired here, the fee one is confirmed.
    await screen.findByRole('article', { name: 'Package Payment' });
    expect(screen.getAllByRole('article').map((a) => a.getAttribute('aria-label'))).toEqual(['Package Payment']);

    fireEvent.click(within(screen.getByRole('group', { name: 'Activity type' })).getByRole('button', { name: 'Boosts' }));
    await screen.findByText('Boosts records');
    const entry = (await screen.findByRole('button', { name: /Boost Payment/ })).closest('li') as HTMLElement;
    expect(within(entry).getByText('Boost', { selector: '.activity-chip' })).toBeTruthy();
    expect(entry.querySelector('[data-icon]')?.getAttribute('data-icon')).toBe('zap');
  });

  it('shows a failed read with Try again and a dash for its total, not a zero', async () => {
    const history = vi
      .fn()
      .mockRejectedValueOnce(new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.", { code: 'network_unreachable' }))
      .mockResolvedValue(records([], 0));
    renderScreen({ history, paymentIntents: vi.fn(async () => decodePaymentIntents([])) });
    const alert = await screen.findByRole('alert');
    expect(alert).toHaveTextContent("Ravelbloom can't be reached. Check your connection and try again.");
    expect(document.querySelector('.activity-total__number')?.textContent).toBe('—');
    fireEvent.click(within(alert).getByRole('button', { name: 'Try again' }));
    await screen.findByText('No activity found');
    expect(document.querySelector('.activity-total__number')?.textContent).toBe('0');
  });

  it('opens the details of a record and closes them from the close button', async () => {
    const history = vi.fn(async () =>
      records([{ id: 'h1', type: 'withdrawals', direction: 'debit', title: 'Withdrawal Request', amountText: '-10 USDT', txHash: '0xabc', description: '  ', createdAt: '2026-03-01T10:00:00Z' }]),
    );
    renderScreen({ history, paymentIntents: vi.fn(async () => []) });
    fireEvent.click(await screen.findByRole('button', { name: 'Withdrawal' }));
    const dialog = screen.getByRole('dialog', { name: 'Withdrawal' });
    expect(within(dialog).getByText('No extra details.')).toBeTruthy();
    expect(within(dialog).getByText('-10 USDT').className).toContain('activity-tone--danger');
    expect(within(dialog).getByText('Transaction')).toBeTruthy();
    expect(document.activeElement?.getAttribute('aria-label')).toBe('Close activity details');
    fireEvent.click(within(dialog).getByRole('button', { name: 'Close activity details' }));
    expect(screen.queryByRole('dialog')).toBeNull();
  });

  it('shows a failed cancellation under the pending payments and keeps the list', async () => {
    const paymentIntents = vi.fn(async () => decodePaymentIntents([{ id: 'open-1', status: 'pending', targetType: 'boost', expiresAt: new Date(Date.now() + HOUR).toISOString() }]));
    const cancelPaymentIntent = vi.fn(async () => {
      throw new Error('This payment can no longer be cancelled.');
    });
    renderScreen({ history: vi.fn(async () => records([])), paymentIntents, cancelPaymentIntent });
    await screen.findByText('No activity found');
    fireEvent.click(await screen.findByRole('button', { name: 'Cancel' }));
    await waitFor(() => expect(screen.getByRole('alert').textContent).toBe('This payment can no longer be cancelled.'));
    expect(cancelPaymentIntent).toHaveBeenCalledWith('open-1');
    expect(screen.getByRole('article', { name: 'Boost Payment' })).toBeTruthy();
    expect(paymentIntents).toHaveBeenCalledTimes(1);
  });
});
