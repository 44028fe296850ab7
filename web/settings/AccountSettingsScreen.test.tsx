// @vitest-environment jsdom
import { cleanup, fireEvent, render, screen, waitFor, within } from '@testing-library/react';
import { QueryClientProvider } from '@tanstack/react-query';
import { afterEach, describe, expect, it, vi } from 'vitest';
import { ApiError } from '../client/ApiError';
import { AccountFrozenContext } from '../shell/frozen';
import { fakeLockDeps } from '../shell/lock/testLockDeps';
import { WebAppLockProvider } from '../shell/lock/WebAppLockProvider';
import { createTestQueryClient } from '../test-support/queryClient';
import { createTestServices, TestServices } from '../test-support/services';
import { AccountSettingsScreen } from './AccountSettingsScreen';

const me = {
  user: { id: 'u1', username: 'dana', email: 'dana@example.test', status: 'active', emailVerifiedAt: '2026-01-01T00:00:00Z' },
  profile: { firstName: 'Dana', lastName: 'Demo', nickname: '', dateOfBirth: '1990-04-12T00:00:00.000Z' },
};

function setup({ frozen = false, preferences = {}, settings = [] as unknown[], overrides = {} } = {}) {
  const methods = {
    me: vi.fn(async () => me),
    security: vi.fn(async () => ({ twoFactor: { enabled: false, lastUsedAt: null } })),
    preferences: vi.fn(async () => ({ themePreference: 'dark', languagePreference: 'en', notificationPreference: { inApp: true, email: true }, ...preferences })),
    publicSettings: vi.fn(async () => settings),
    publicCmsEntries: vi.fn(async () => []),
    updateProfile: vi.fn(async () => ({ user: { ...me.user, nickname: 'dee' }, profile: me.profile })),
    updatePreferences: vi.fn(async () => ({})),
    changePassword: vi.fn(async () => ({})),
    appLockStatus: vi.fn(async () => ({ credentials: [] })),
    ...overrides,
  };
  const lock = fakeLockDeps();
  const services = createTestServices(methods as never);
  const queryClient = createTestQueryClient();
  const onSetTheme = vi.fn();
  const onUserUpdated = vi.fn();
  const view = (section: 'profile' | 'settings') => (
    <TestServices services={services}>
      <QueryClientProvider client={queryClient}>
        <AccountFrozenContext.Provider value={frozen}>
          <WebAppLockProvider userId="u1" platform={lock.platform} onLogout={vi.fn()}>
            <AccountSettingsScreen section={section} onSetTheme={onSetTheme} onUserUpdated={onUserUpdated} />
          </WebAppLockProvider>
        </AccountFrozenContext.Provider>
      </QueryClientProvider>
    </TestServices>
  );
  return { methods, services, queryClient, onSetTheme, onUserUpdated, view };
}

const field = (name: RegExp | string) => screen.getByLabelText(name) as HTMLInputElement;

afterEach(cleanup);

describe('profile section', () => {
  it('fills from a timestamped profile, counts trimmed names as unchanged, saves and reports the user', async () => {
    const t = setup();
    render(t.view('profile'));
    await waitFor(() => expect(field(/^Date of birth/).value).toBe('1990-04-12'));
    expect(screen.getByText('@dana')).toBeInTheDocument();
    expect(screen.getByText('dana', { selector: '.account-summary__name' })).toBeInTheDocument();
    expect(screen.getByRole('button', { name: 'Profile Saved' })).toBeDisabled();

    fireEvent.change(field(/^First name/), { target: { value: '  Dana ' } });
    expect(screen.getByRole('button', { name: 'Profile Saved' })).toBeDisabled();

    fireEvent.change(field(/^Nickname/), { target: { value: ' dee ' } });
    const save = screen.getByRole('button', { name: 'Save Profile' });
    expect(save).toBeEnabled();
    const invalidate = vi.spyOn(t.queryClient, 'invalidateQueries');
    fireEvent.click(save);
    await waitFor(() => expect(t.onUserUpdated).toHaveBeenCalledWith(expect.objectContaining({ nickname: 'dee' })));
    expect(t.methods.updateProfile).toHaveBeenCalledWith({ firstName: 'Dana', lastName: 'Demo', nickname: 'dee', dateOfBirth: '1990-04-12' });
    await waitFor(() => expect(invalidate.mock.calls.map(([filters]) => filters?.queryKey)).toEqual([['web-profile'], ['web-dashboard'], ['web-withdrawal-eligibility']]));
  });

  it('keeps what was typed and shows the failure', async () => {
    const t = setup({ overrides: { updateProfile: vi.fn(async () => { throw new ApiError(400, 'First name is too long.', { message: 'First name is too long.', code: 'validation_failed' }); }) } });
    render(t.view('profile'));
    await waitFor(() => expect(field(/^Last name/).value).toBe('Demo'));
    fireEvent.change(field(/^Last name/), { target: { value: 'Other' } });
    fireEvent.change(field(/^Nickname/), { target: { value: 'dee' } });
    fireEvent.click(screen.getByRole('button', { name: 'Save Profile' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('First name is too long.');
    expect(field(/^Last name/).value).toBe('Other');
    expect(t.onUserUpdated).not.toHaveBeenCalled();
  });

  it('a frozen account can read but not change the profile', async () => {
    const t = setup({ frozen: true });
    render(t.view('profile'));
    await waitFor(() => expect(field(/^First name/).value).toBe('Dana'));
    for (const name of [/^Nickname/, /^First name/, /^Last name/, /^Date of birth/]) expect(field(name)).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Profile Saved' })).toBeDisabled();
  });
});

describe('settings section', () => {
  it('shows a single language as a fixed box and saves a stored language it does not list as that one', async () => {
    const t = setup({ preferences: { languagePreference: 'fr', themePreference: 'light', notificationPreference: { email: false } }, settings: [{ key: 'app.supported_languages', valueJson: [' PT '] }] });
    render(t.view('settings'));
    await waitFor(() => expect((screen.getByLabelText('Theme preference') as HTMLSelectElement).value).toBe('light'));
    expect(screen.getByRole('group', { name: 'Language' })).toHaveTextContent('PT');
    expect(screen.getByRole('switch', { name: 'In-app notifications' })).toHaveAttribute('aria-checked', 'true');
    expect(screen.getByRole('switch', { name: 'Email notifications' })).toHaveAttribute('aria-checked', 'false');
    fireEvent.click(screen.getByRole('button', { name: 'Save Preferences' }));
    await waitFor(() => expect(t.onSetTheme).toHaveBeenCalledWith('light'));
    expect(t.methods.updatePreferences).toHaveBeenCalledWith({ themePreference: 'light', languagePreference: 'pt', notificationPreference: { inApp: true, email: false } });
  });

  it('offers several languages in a select', async () => {
    const t = setup({ preferences: { supportedLanguages: [{ code: 'en', label: 'English' }, { code: 'de', label: 'Deutsch' }], languagePreference: 'de' } });
    render(t.view('settings'));
    const select = (await screen.findByRole('combobox', { name: 'Language' })) as HTMLSelectElement;
    await waitFor(() => expect(select.value).toBe('de'));
    expect([...select.options].map((o) => o.textContent)).toEqual(['English', 'Deutsch']);
  });

  it('frozen: every preference control and the password form are disabled', async () => {
    const t = setup({ frozen: true });
    render(t.view('settings'));
    const buttons = await screen.findAllByRole('button', { name: 'Account Frozen' });
    expect(buttons).toHaveLength(2);
    for (const button of buttons) expect(button).toBeDisabled();
    expect(screen.getByLabelText('Theme preference')).toBeDisabled();
    expect(screen.getByRole('switch', { name: 'Email notifications' })).toBeDisabled();
    expect(await screen.findByRole('button', { name: 'Setup Google Authenticator' })).toBeDisabled();
    expect(field(/^Current password/)).toBeDisabled();
    expect(t.methods.updatePreferences).not.toHaveBeenCalled();
  });

  it('a password change clears the unlock token and the fields; a mismatch sends nothing', async () => {
    const t = setup();
    render(t.view('settings'));
    const card = within(screen.getByRole('heading', { name: 'Change Password' }).closest('section')!);
    const button = () => card.getByRole('button', { name: 'Change Password' });
    fireEvent.change(card.getByLabelText(/^Current password/), { target: { value: 'old-password' } });
    fireEvent.change(card.getByLabelText(/^New password/), { target: { value: 'seven77' } });
    fireEvent.change(card.getByLabelText(/^Confirm new password/), { target: { value: 'seven77' } });
    expect(button()).toBeDisabled();
    fireEvent.change(card.getByLabelText(/^New password/), { target: { value: 'new-password' } });
    fireEvent.change(card.getByLabelText(/^Confirm new password/), { target: { value: 'new-passwort' } });
    fireEvent.click(button());
    expect(await card.findByRole('alert')).toHaveTextContent('New password confirmation does not match.');
    expect(t.methods.changePassword).not.toHaveBeenCalled();

    fireEvent.change(card.getByLabelText(/^Confirm new password/), { target: { value: 'new-password' } });
    // The lock may clear a stale token when it starts; count only what the change adds.
    const clearsBefore = t.services.unlockTokenStore.clearUnlockToken.mock.calls.length;
    fireEvent.click(button());
    expect(await card.findByText('Password changed successfully.')).toBeInTheDocument();
    expect(t.methods.changePassword).toHaveBeenCalledWith({ currentPassword: 'old-password', newPassword: 'new-password' });
    expect(t.services.unlockTokenStore.clearUnlockToken.mock.calls.length - clearsBefore).toBe(1);
    expect((card.getByLabelText(/^Current password/) as HTMLInputElement).value).toBe('');
  });
});
