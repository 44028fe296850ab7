// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { LoginPage } from './LoginPage';
import { installFakeService, settle, type FakeService } from './testing/fakeService';
import { fakeRouter, renderPage } from './testing/renderPage';

// Typing through user-event is slow on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

let service: FakeService;

beforeEach(() => {
  window.sessionStorage.clear();
  service = installFakeService();
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

const tokens = { accessToken: 'access-1', refreshToken: null, user: { id: 'u1' } };

async function openForm(router = fakeRouter()) {
  renderPage(<LoginPage />, router);
  await screen.findByRole('heading', { name: 'Welcome Back' });
  return router;
}

describe('session check', () => {
  it('without a stored token shows the form and sends nothing', async () => {
    renderPage(<LoginPage />);
    expect(screen.getByText('Checking your session...')).toBeInTheDocument();
    await screen.findByRole('heading', { name: 'Welcome Back' });
    expect(service.requests).toEqual([]);
  });

  it('with a token the service accepts replaces the page with "/"', async () => {
    window.sessionStorage.setItem('ravelbloom_web_access_token', 'good');
    service.route('GET /me/profile', { json: { id: 'u1' } });
    const router = fakeRouter();
    renderPage(<LoginPage />, router);
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith('/'));
    expect(router.push).not.toHaveBeenCalled();
    expect(service.sent('GET /me/profile')[0].headers.authorization).toBe('Bearer good');
    expect(screen.getByText('Checking your session...')).toBeInTheDocument();
  });

  it('with a token that cannot be used or refreshed clears it and shows the form', async () => {
    window.sessionStorage.setItem('ravelbloom_web_access_token', 'stale');
    service.route('GET /me/profile', { status: 401, json: { message: 'Unauthorized' } });
    service.route('POST /auth/refresh', { status: 401, json: { message: 'Unauthorized' } });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const router = await openForm();
    expect(window.sessionStorage.getItem('ravelbloom_web_access_token')).toBeNull();
    expect(warn).toHaveBeenCalledWith('Login session check failed:', expect.any(Error));
    expect(router.replace).not.toHaveBeenCalled();
  });
  it('keeps a token it could not check while the service is unreachable; a sign-in then says so, never the engine text', async () => {
    window.sessionStorage.setItem('ravelbloom_web_access_token', 'kept');
    const noAnswer = () => Promise.reject(new TypeError('Load failed'));
    service.route('GET /me/profile', noAnswer);
    service.route('POST /auth/login', noAnswer);
    vi.spyOn(console, 'warn').mockImplementation(() => {});
    await openForm();
    expect(window.sessionStorage.getItem('ravelbloom_web_access_token')).toBe('kept');
    await userEvent.type(screen.getByLabelText('Email', { exact: true }), 'ada@example.com');
    await userEvent.type(screen.getByLabelText('Password', { exact: true }), 'secret-1');
    await userEvent.click(screen.getByRole('button', { name: 'Log In' }));
    expect(await screen.findByRole('alert')).toHaveTextContent("Ravelbloom can't be reached. Check your connection and try again.");
    expect(document.body.textContent).not.toContain('Load failed');
  });

  it('says once that a saved session could not be opened, left by the page that sent the user here', async () => {
    const notice = 'Your saved session could not be opened. Please sign in again.';
    window.sessionStorage.setItem('ravelbloom_vault_reset_notice', notice);
    await openForm();
    expect(await screen.findByRole('alert')).toHaveTextContent(notice);
    expect(window.sessionStorage.getItem('ravelbloom_vault_reset_notice')).toBeNull();
  });

  it('changes nothing once the page is left while the check runs', async () => {
    window.sessionStorage.setItem('ravelbloom_web_access_token', 'stale');
    let answer!: (reply: { status: number; json: unknown }) => void;
    service.route('GET /me/profile', () => new Promise((resolve) => (answer = resolve)));
    service.route('POST /auth/refresh', { status: 401, json: { message: 'Unauthorized' } });
    const warn = vi.spyOn(console, 'warn').mockImplementation(() => {});
    const router = fakeRouter();
    const { unmount } = renderPage(<LoginPage />, router);
    await waitFor(() => expect(service.sent('GET /me/profile')).toHaveLength(1));
    unmount();
    answer({ status: 401, json: { message: 'Unauthorized' } });
    await waitFor(() => expect(service.sent('POST /auth/refresh')).toHaveLength(1));
    await settle();
    expect(warn).not.toHaveBeenCalled();
    expect(router.replace).not.toHaveBeenCalled();
  });
});

describe('credentials step', () => {
  it('keeps "Log In" disabled for a blank email and sends the email untrimmed', async () => {
    service.route('POST /auth/login', { json: tokens });
    const router = await openForm();
    const user = userEvent.setup({ delay: null });
    const logIn = screen.getByRole('button', { name: 'Log In' });
    await user.type(screen.getByPlaceholderText('Password'), 'secret-pass');
    await user.type(screen.getByLabelText('Email'), '   ');
    expect(logIn).toBeDisabled();
    await user.type(screen.getByLabelText('Email'), 'me@example.com ');
    expect(logIn).toBeEnabled();
    await user.keyboard('{Enter}');
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith('/'));
    expect(service.sent('POST /auth/login')[0].body).toEqual({ email: '   me@example.com ', password: 'secret-pass', useRefreshCookie: true });
    expect(window.sessionStorage.getItem('ravelbloom_web_access_token')).toBe('access-1');
  });

  it('shows the mapped failure and keeps the typed values', async () => {
    service.route('POST /auth/login', { status: 401, json: { message: 'Invalid credentials' } });
    await openForm();
    const user = userEvent.setup({ delay: null });
    await user.type(screen.getByLabelText('Email'), 'me@example.com');
    await user.type(screen.getByPlaceholderText('Password'), 'wrong-pass');
    await user.click(screen.getByRole('button', { name: 'Log In' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Invalid email or password.');
    expect(screen.getByLabelText('Email')).toHaveValue('me@example.com');
    expect(screen.getByPlaceholderText('Password')).toHaveValue('wrong-pass');
  });

  it('shows "Logging in..." and refuses a second submit while pending', async () => {
    let answer!: (reply: { json: unknown }) => void;
    service.route('POST /auth/login', () => new Promise((resolve) => (answer = resolve)));
    await openForm();
    const user = userEvent.setup({ delay: null });
    await user.type(screen.getByLabelText('Email'), 'me@example.com');
    await user.type(screen.getByPlaceholderText('Password'), 'pw{Enter}');
    const pending = await screen.findByRole('button', { name: 'Logging in...' });
    expect(pending).toBeDisabled();
    await user.keyboard('{Enter}');
    expect(service.sent('POST /auth/login')).toHaveLength(1);
    answer({ json: tokens });
    await settle();
  });
});

describe('two-factor step', () => {
  async function reachCodeStep(router = fakeRouter()) {
    service.route('POST /auth/login', { json: { requiresTwoFactor: true, challengeId: 'ch-1' } });
    await openForm(router);
    const user = userEvent.setup({ delay: null });
    await user.type(screen.getByLabelText('Email'), 'me@example.com');
    await user.type(screen.getByPlaceholderText('Password'), 'secret-pass');
    await user.click(screen.getByRole('button', { name: 'Log In' }));
    await screen.findByRole('heading', { name: 'Two-Factor Code' });
    expect(window.sessionStorage.getItem('ravelbloom_web_access_token')).toBeNull();
    return user;
  }

  it('keeps only digits, at most six, and signs in with the challenge', async () => {
    const router = fakeRouter();
    service.route('POST /auth/login/2fa', { json: tokens });
    const user = await reachCodeStep(router);
    const field = screen.getByLabelText('Two-factor code');
    const verify = screen.getByRole('button', { name: 'Verify' });
    await user.type(field, '1a 2-3 b4');
    expect(field).toHaveValue('1234');
    expect(verify).toBeDisabled();
    await user.type(field, '567');
    expect(field).toHaveValue('123456');
    await user.click(verify);
    await waitFor(() => expect(router.replace).toHaveBeenCalledWith('/'));
    expect(service.sent('POST /auth/login/2fa')[0].body).toEqual({ challengeId: 'ch-1', code: '123456', useRefreshCookie: true });
  });

  it.each([
    ['123 456', '123456'],
    ['12-34-56', '123456'],
    [' 123456 ', '123456'],
    ['code: 1234567', '123456'],
  ])('a pasted %j leaves %s: digits are picked out before the length cut', async (pasted, kept) => {
    const user = await reachCodeStep();
    const field = screen.getByLabelText('Two-factor code');
    await user.click(field);
    await user.paste(pasted);
    expect(field).toHaveValue(kept);
    expect(screen.getByRole('button', { name: 'Verify' })).toBeEnabled();
  });

  it('"Back to Login" after a failed code keeps the credentials; a new "Log In" asks for a new challenge', async () => {
    service.route('POST /auth/login/2fa', { status: 401, json: { message: 'Too many code attempts', code: 'auth_2fa_attempts' } });
    const user = await reachCodeStep();
    await user.type(screen.getByLabelText('Two-factor code'), '000000');
    await user.click(screen.getByRole('button', { name: 'Verify' }));
    expect(await screen.findByRole('alert')).toHaveTextContent('Too many code attempts');
    await user.click(screen.getByRole('button', { name: 'Back to Login' }));
    expect(screen.getByLabelText('Email')).toHaveValue('me@example.com');
    expect(screen.getByPlaceholderText('Password')).toHaveValue('secret-pass');
    await user.click(screen.getByRole('button', { name: 'Log In' }));
    await screen.findByRole('heading', { name: 'Two-Factor Code' });
    expect(screen.getByLabelText('Two-factor code')).toHaveValue('');
    expect(screen.queryByRole('alert')).toBeNull();
    expect(service.sent('POST /auth/login')).toHaveLength(2);
  });

  it('a challenge without an id fails on submit with "Missing 2FA challenge." and sends nothing', async () => {
    service.route('POST /auth/login', { json: { requiresTwoFactor: true } });
    await openForm();
    const user = userEvent.setup({ delay: null });
    await user.type(screen.getByLabelText('Email'), 'me@example.com');
    await user.type(screen.getByPlaceholderText('Password'), 'secret-pass{Enter}');
    await screen.findByRole('heading', { name: 'Two-Factor Code' });
    await user.type(screen.getByLabelText('Two-factor code'), '123456{Enter}');
    expect(await screen.findByRole('alert')).toHaveTextContent('Missing 2FA challenge.');
    expect(service.sent('POST /auth/login/2fa')).toEqual([]);
  });
});
