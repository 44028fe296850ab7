// @vitest-environment jsdom
import { act, cleanup, fireEvent, render, screen } from '@testing-library/react';
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { useWebAppLock, type WebAppLockValue } from './appLockContext';
import { screenLockStorageKey } from './lockSettings';
import { CORRECT_PASSWORD, fakeLockDeps } from './testLockDeps';
import { WebAppLockProvider } from './WebAppLockProvider';
import { ServicesProvider } from '../services';

const USER = 'user-7';

function storeSettings(value: unknown) {
  localStorage.setItem(screenLockStorageKey(USER), JSON.stringify(value));
}

function renderLock(deps = fakeLockDeps()) {
  const lock: { current: WebAppLockValue | null } = { current: null };
  const lockStates: boolean[] = [];
  function Probe() {
    lock.current = useWebAppLock();
    return <p>frame content</p>;
  }
  const onLogout = vi.fn();
  const view = render(
    <ServicesProvider services={deps.services}>
      <WebAppLockProvider userId={USER} platform={deps.platform} onLogout={onLogout} onLockStateChange={(l) => lockStates.push(l)}>
        <Probe />
      </WebAppLockProvider>
    </ServicesProvider>,
  );
  return { deps, lock, lockStates, onLogout, view };
}

let visibility: DocumentVisibilityState = 'visible';

function goAway() {
  visibility = 'hidden';
  fireEvent(document, new Event('visibilitychange'));
  fireEvent(window, new Event('blur'));
}

function comeBack() {
  visibility = 'visible';
  fireEvent(document, new Event('visibilitychange'));
  fireEvent(window, new Event('focus'));
}

async function advance(ms: number) {
  await act(async () => {
    await vi.advanceTimersByTimeAsync(ms);
  });
}

const isLocked = () => screen.queryByText('Ravelbloom Locked') !== null;

beforeEach(() => {
  localStorage.clear();
  visibility = 'visible';
  Object.defineProperty(document, 'visibilityState', { configurable: true, get: () => visibility });
});

afterEach(() => {
  cleanup();
  vi.useRealTimers();
});

describe('automatic locking', () => {
  beforeEach(() => {
    vi.useFakeTimers();
    vi.setSystemTime(new Date('2026-03-01T10:00:00Z'));
  });

  it('with "5m" locks on return after five minutes away, not after four', async () => {
    storeSettings({ enabled: true, timeout: '5m' });
    const { lock } = renderLock();
    expect(isLocked()).toBe(true);
    await unlockWith(CORRECT_PASSWORD);
    expect(lock.current!.screenLockConfig).toEqual({ enabled: true, timeout: '5m' });

    goAway();
    await advance(4 * 60_000);
    comeBack();
    expect(isLocked()).toBe(false);

    goAway();
    await advance(5 * 60_000);
    expect(isLocked()).toBe(false); // away does not lock by itself before coming back
    comeBack();
    expect(isLocked()).toBe(true);
  });

  it('with "5m" locks within one idle check after five idle minutes in front, and activity defers it', async () => {
    storeSettings({ enabled: false, timeout: '5m' });
    const { lock, deps } = renderLock();
    deps.unlockHeld = true;
    await act(() => lock.current!.enableScreenLock());

    await advance(4 * 60_000);
    fireEvent.keyDown(window, { key: 'a' });
    await advance(4 * 60_000 + 55_000);
    expect(isLocked()).toBe(false);
    await advance(10_000);
    expect(isLocked()).toBe(true);
    expect(deps.clearUnlockToken).toHaveBeenCalled();
  });

  it('with "immediate" locks on switching away and after one idle minute in front', async () => {
    storeSettings({ enabled: false, timeout: 'immediate' });
    const { lock, deps } = renderLock();
    deps.unlockHeld = true;
    await act(() => lock.current!.enableScreenLock());

    fireEvent(window, new Event('blur'));
    expect(isLocked()).toBe(true);

    await unlockWith(CORRECT_PASSWORD);
    expect(isLocked()).toBe(false);
    await advance(55_000);
    expect(isLocked()).toBe(false);
    await advance(5_000);
    expect(isLocked()).toBe(true);
  });

  it('does nothing while the lock is off: no timers, no away rule, lockNow ignored', async () => {
    const { lock, deps } = renderLock();
    const clearsAtMount = deps.clearUnlockToken.mock.calls.length;
    goAway();
    await advance(60 * 60_000);
    comeBack();
    act(() => lock.current!.lockNow());
    expect(isLocked()).toBe(false);
    expect(screen.getByText('frame content')).toBeInTheDocument();
    expect(deps.clearUnlockToken.mock.calls.length).toBe(clearsAtMount);
    expect(vi.getTimerCount()).toBe(0);
  });
});

async function unlockWith(password: string) {
  fireEvent.change(screen.getByLabelText('Account password'), { target: { value: password } });
  await act(async () => {
    fireEvent.click(screen.getByRole('button', { name: 'Unlock Application' }));
  });
}

describe('lock screen', () => {
  it('starts locked with the lock on, empties the field after a wrong password and unlocks with the right one', async () => {
    storeSettings({ enabled: true, timeout: '10m' });
    const { lockStates, deps } = renderLock();
    expect(screen.getByText('Ravelbloom Locked')).toBeInTheDocument();
    expect(screen.queryByText('frame content')).toBeNull();
    expect(deps.clearUnlockToken).toHaveBeenCalled();

    await unlockWith('wrong');
    expect(await screen.findByRole('alert')).toHaveTextContent('Incorrect account password.');
    expect(screen.getByLabelText('Account password')).toHaveValue('');
    expect(screen.getByRole('button', { name: 'Unlock Application' })).toBeDisabled();

    await unlockWith(CORRECT_PASSWORD);
    expect(screen.getByText('frame content')).toBeInTheDocument();
    expect(deps.passwordUnlock).toHaveBeenLastCalledWith(CORRECT_PASSWORD);
    expect(lockStates.at(-1)).toBe(false);
    expect(lockStates).toContain(true);
  });

  it('"Log Out" shows the failure and re-enables the buttons', async () => {
    storeSettings({ enabled: true, timeout: '5m' });
    const { onLogout } = renderLock();
    onLogout.mockRejectedValueOnce(new Error('Server unreachable.'));
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Log Out' }));
    });
    expect(onLogout).toHaveBeenCalledTimes(1);
    expect(screen.getByRole('alert')).toHaveTextContent('Server unreachable.');
    expect(screen.getByRole('button', { name: 'Log Out' })).toBeEnabled();
  });
});

describe('identity confirmation', () => {
  it('asks once, refuses a second request while open, and skips the dialog while the unlock is fresh', async () => {
    const { lock, deps } = renderLock();
    let first!: Promise<void>;
    act(() => {
      first = lock.current!.requireRecentUnlock('Confirm your password before requesting a withdrawal.');
    });
    expect(screen.getByRole('dialog')).toHaveTextContent('Confirm your password before requesting a withdrawal.');
    await expect(lock.current!.requireRecentUnlock()).rejects.toThrow(
      'An identity confirmation is already in progress.',
    );
    expect(screen.getByRole('dialog')).toHaveTextContent('Confirm your password before requesting a withdrawal.');

    fireEvent.change(screen.getByLabelText('Account password'), { target: { value: 'wrong' } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
    });
    expect(screen.getByRole('alert')).toHaveTextContent('Incorrect account password.');
    expect(screen.getByLabelText('Account password')).toHaveValue('wrong');

    fireEvent.change(screen.getByLabelText('Account password'), { target: { value: CORRECT_PASSWORD } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
    });
    await expect(first).resolves.toBeUndefined();
    expect(screen.queryByRole('dialog')).toBeNull();

    await act(() => lock.current!.requireRecentUnlock());
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(deps.passwordUnlock).toHaveBeenCalledTimes(2);
  });

  it('rejects a cancelled confirmation and reports the cancel in the settings action', async () => {
    const { lock } = renderLock();
    let pending!: Promise<void>;
    act(() => {
      pending = lock.current!.enableScreenLock();
    });
    fireEvent.click(screen.getByRole('button', { name: 'Cancel' }));
    await expect(pending).rejects.toThrow('Identity confirmation was cancelled.');
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(lock.current!.screenLockConfig.enabled).toBe(false);
    expect(localStorage.getItem(screenLockStorageKey(USER))).toBeNull();
  });

  it('is interrupted by lockNow and by unmounting', async () => {
    storeSettings({ enabled: true, timeout: '5m' });
    const { lock, deps, view } = renderLock();
    await unlockWith(CORRECT_PASSWORD);
    deps.unlockHeld = false;

    let byLock!: Promise<void>;
    act(() => {
      byLock = lock.current!.requireRecentUnlock();
    });
    act(() => lock.current!.lockNow());
    await expect(byLock).rejects.toThrow('Identity confirmation was interrupted by App Lock.');
    expect(isLocked()).toBe(true);

    await unlockWith(CORRECT_PASSWORD);
    deps.unlockHeld = false;
    let byUnmount!: Promise<void>;
    act(() => {
      byUnmount = lock.current!.requireRecentUnlock();
    });
    view.unmount();
    await expect(byUnmount).rejects.toThrow('Identity confirmation was interrupted.');
  });
});

describe('settings changes', () => {
  it('rejects an unknown timing and stores a known one without asking', () => {
    const { lock } = renderLock();
    expect(() => lock.current!.setScreenLockTimeout('15m')).toThrow('Invalid App Lock timing.');
    act(() => lock.current!.setScreenLockTimeout('20m'));
    expect(screen.queryByRole('dialog')).toBeNull();
    expect(JSON.parse(localStorage.getItem(screenLockStorageKey(USER))!)).toEqual({ enabled: false, timeout: '20m' });
  });

  it('follows another window turning the lock on and off', () => {
    const { deps } = renderLock();
    deps.unlockHeld = true;
    const key = screenLockStorageKey(USER);
    const announce = (value: unknown) => {
      localStorage.setItem(key, JSON.stringify(value));
      act(() => {
        window.dispatchEvent(new StorageEvent('storage', { key, newValue: JSON.stringify(value) }));
      });
    };
    act(() => {
      window.dispatchEvent(new StorageEvent('storage', { key: 'theme', newValue: 'light' }));
    });
    expect(isLocked()).toBe(false);
    announce({ enabled: true, timeout: '1m' });
    expect(isLocked()).toBe(true);
    expect(deps.unlockHeld).toBe(false);
    announce({ enabled: false, timeout: '1m' });
    expect(isLocked()).toBe(false);
  });

  it('removes a passkey after confirmation and keeps the last status when a refresh fails', async () => {
    const deps = fakeLockDeps();
    deps.status = { credentials: [{ id: 'k1', name: 'Laptop' }, { id: 'k2', name: '' }] };
    const { lock } = renderLock(deps);
    await act(() => lock.current!.refreshStatus());
    deps.appLockStatus.mockRejectedValueOnce(new Error('offline'));
    let failure: unknown;
    await act(async () => {
      await lock.current!.refreshStatus().catch((error: unknown) => (failure = error));
    });
    expect(failure).toEqual(new Error('offline'));
    expect(lock.current!.status?.credentials).toHaveLength(2);
    expect(lock.current!.loading).toBe(false);
    let removal!: Promise<void>;
    act(() => {
      removal = lock.current!.removePasskey('k1');
    });
    expect(screen.getByRole('dialog')).toHaveTextContent('Confirm this security change.');
    fireEvent.change(screen.getByLabelText('Account password'), { target: { value: CORRECT_PASSWORD } });
    await act(async () => {
      fireEvent.click(screen.getByRole('button', { name: 'Confirm' }));
      await removal;
    });
    expect(deps.removeWebAuthnCredential).toHaveBeenCalledWith('k1');
    expect(lock.current!.status).toEqual({ credentials: [{ id: 'k2', name: '' }] });
  });

  it('keeps the passkey operations working for a build that offers them', async () => {
    const deps = fakeLockDeps();
    const { lock } = renderLock(deps);
    let confirmation!: Promise<void>;
    act(() => {
      confirmation = lock.current!.requireRecentUnlock();
    });
    deps.startAuthentication.mockRejectedValueOnce(
      Object.assign(new Error('The operation either timed out or was not allowed.'), { name: 'NotAllowedError' }),
    );
    await act(() => lock.current!.authenticateWithPasskey());
    expect(screen.getByRole('alert')).toHaveTextContent(
      'Passkey authentication is unavailable in this browser. Use password confirmation instead.',
    );
    deps.finishWebAuthnAuthentication.mockRejectedValueOnce(new Error(''));
    await act(() => lock.current!.authenticateWithPasskey());
    expect(screen.getByRole('alert')).toHaveTextContent('Passkey authentication failed.');

    await act(() => lock.current!.authenticateWithPasskey());
    await expect(confirmation).resolves.toBeUndefined();
    expect(deps.finishWebAuthnAuthentication).toHaveBeenLastCalledWith({ response: { id: 'assertion' } });
    expect(screen.queryByRole('dialog')).toBeNull();

    await act(() => lock.current!.registerPasskey('Desk PC'));
    expect(deps.startRegistration).toHaveBeenCalledWith({ challenge: 'r' });
    expect(deps.finishWebAuthnRegistration).toHaveBeenCalledWith({ response: { id: 'attestation' }, deviceName: 'Desk PC' });
    expect(lock.current!.loading).toBe(false);
  });
});
