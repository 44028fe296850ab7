// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen, within } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { createTestQueryClient } from '../../test-support/queryClient';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { ServicesProvider } from '../services';
import { AppLockSettingsPanel } from './AppLockSettingsPanel';
import { CORRECT_PASSWORD, fakeLockDeps } from './testLockDeps';
import { WebAppLockProvider } from './WebAppLockProvider';

function renderPanel(deps = fakeLockDeps()) {
  render(
    <ServicesProvider services={deps.services}>
      <QueryClientProvider client={createTestQueryClient()}>
        <WebAppLockProvider userId="u1" platform={deps.platform} onLogout={vi.fn()}>
          <AppLockSettingsPanel />
        </WebAppLockProvider>
      </QueryClientProvider>
    </ServicesProvider>,
  );
  return deps;
}

async function confirmWith(password: string) {
  const dialog = screen.getByRole('dialog');
  fireEvent.change(within(dialog).getByLabelText('Account password'), { target: { value: password } });
  await act(async () => {
    fireEvent.click(within(dialog).getByRole('button', { name: 'Confirm' }));
  });
}

beforeEach(() => localStorage.clear());
afterEach(cleanup);

describe('AppLockSettingsPanel', () => {
  it('reports a cancelled confirmation, then enables the lock, changes the timing and locks now', async () => {
    renderPanel();
    fireEvent.click(screen.getByRole('button', { name: 'Enable App Lock' }));
    expect(screen.getByRole('button', { name: 'Working...' })).toBeDisabled();
    expect(screen.getByRole('dialog')).toHaveTextContent('Confirm this security change.');
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    });
    expect(screen.getByRole('alert')).toHaveTextContent('Identity confirmation was cancelled.');

    fireEvent.click(screen.getByRole('button', { name: 'Enable App Lock' }));
    await confirmWith(CORRECT_PASSWORD);
    expect(screen.getByText('App Lock enabled.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: '5 minutes' })).toHaveAttribute('aria-pressed', 'true');

    fireEvent.click(screen.getByRole('button', { name: 'Immediately' }));
    expect(screen.getByText('Lock timing updated.')).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Immediately' })).toHaveAttribute('aria-pressed', 'true');
    expect(JSON.parse(localStorage.getItem('ravelbloom.screen-lock.v1.u1')!)).toEqual({
      enabled: true,
      timeout: 'immediate',
    });

    act(() => {
      fireEvent.click(screen.getByRole('button', { name: 'Lock Now' }));
    });
    expect(screen.getByText('Ravelbloom Locked')).toBeInTheDocument();
  });

  it('lists earlier passkeys, naming unnamed ones "Trusted device", and removes one', async () => {
    const deps = fakeLockDeps();
    deps.status = { credentials: [{ id: 'k1', name: 'Work laptop' }, { id: 'k2', name: '' }] };
    renderPanel(deps);
    expect(await screen.findByText('Previously Registered Passkeys')).toBeInTheDocument();
    expect(screen.getByText('Trusted device')).toBeInTheDocument();
    const row = screen.getByText('Work laptop').closest('li')!;
    fireEvent.click(within(row).getByRole('button', { name: 'Remove' }));
    await confirmWith(CORRECT_PASSWORD);
    expect(screen.getByText('Passkey removed.')).toBeInTheDocument();
    expect(screen.queryByText('Work laptop')).toBeNull();
    expect(deps.removeWebAuthnCredential).toHaveBeenCalledWith('k1');
  });
});
