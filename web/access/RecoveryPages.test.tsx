// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ForgotPasswordPage } from './ForgotPasswordPage';
import { ResendVerificationPage } from './ResendVerificationPage';
import { ResetPasswordPage } from './ResetPasswordPage';
import { VerifyEmailPage } from './VerifyEmailPage';
import { installFakeService, settle, type FakeService } from './testing/fakeService';
import { renderPage } from './testing/renderPage';

const DESKTOP_UA = 'Mozilla/5.0 (X11; Linux x86_64) AppleWebKit/537.36 Chrome/120 Safari/537.36';
const PHONE_UA = 'Mozilla/5.0 (iPhone; CPU iPhone OS 17_0 like Mac OS X) Mobile/15E148';

// Typing through user-event is slow on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

let service: FakeService;

function visit(address: string, userAgent = DESKTOP_UA) {
  window.history.replaceState({}, '', address);
  vi.spyOn(window.navigator, 'userAgent', 'get').mockReturnValue(userAgent);
}

beforeEach(() => {
  service = installFakeService();
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

describe('verify email', () => {
  it('verifies the `t` token once, then hides the resend link', async () => {
    visit('/verify-email?t=tok-1');
    service.route('POST /auth/verify-email', { json: { message: 'Email verified.' } });
    renderPage(<VerifyEmailPage />);
    expect(await screen.findByText('Email verified.')).toBeInTheDocument();
    expect(service.sent('POST /auth/verify-email').map((r) => r.body)).toEqual([{ token: 'tok-1' }]);
    expect(screen.queryByText('Resend Verification Email')).toBeNull();
    expect(screen.getByText('Go to Login')).toHaveAttribute('href', '/login');
    expect(screen.queryByText('Open App')).toBeNull();
  });

  it('without a token shows the missing-token message and sends nothing', async () => {
    visit('/verify-email');
    renderPage(<VerifyEmailPage />);
    expect(await screen.findByText('Missing verification token. Open the verification link from your email.')).toBeInTheDocument();
    await settle();
    expect(service.requests).toEqual([]);
    expect(screen.getByText('Resend Verification Email')).toHaveAttribute('href', '/resend-verification');
  });

  it('after a failure keeps the resend link; a phone gets "Open App" with the encoded token', async () => {
    visit('/verify-email?token=a%2Bb%2Fc', PHONE_UA);
    service.route('POST /auth/verify-email', { status: 400, json: { message: 'Verification link has expired.' } });
    renderPage(<VerifyEmailPage />);
    expect(await screen.findByText('Verification link has expired.')).toBeInTheDocument();
    expect(screen.getByText('Resend Verification Email')).toBeInTheDocument();
    expect(screen.getByText('Open App')).toHaveAttribute('href', 'rvb://verify-email?token=a%2Bb%2Fc');
    expect(screen.getByText('Go to Login')).toHaveClass('auth-button-secondary');
  });
});

describe.each([
  ['resend verification', ResendVerificationPage, 'Send Verification Email', 'POST /auth/resend-verification'],
  ['forgot password', ForgotPasswordPage, 'Send Reset Link', 'POST /auth/forgot-password'],
])('%s', (_name, Page, buttonLabel, route) => {
  it('stays disabled for blank input, sends the email trimmed, and can send again', async () => {
    visit('/');
    service.route(route, { json: { message: 'If the account exists, an email is on its way.' } });
    renderPage(<Page />);
    const user = userEvent.setup({ delay: null });
    const button = screen.getByRole('button', { name: buttonLabel });
    await user.type(screen.getByLabelText('Email'), '   ');
    expect(button).toBeDisabled();
    await user.type(screen.getByLabelText('Email'), 'me@example.com  {Enter}');
    expect(service.requests).toEqual([]);
    await user.click(button);
    expect(await screen.findByText('If the account exists, an email is on its way.')).toBeInTheDocument();
    await user.click(button);
    await waitFor(() => expect(service.sent(route)).toHaveLength(2));
    expect(service.sent(route)[0].body).toEqual({ email: 'me@example.com' });
    expect(screen.getByText('Back to Login')).toHaveAttribute('href', '/login');
  });

  it('shows the service failure', async () => {
    visit('/');
    service.route(route, { status: 429, json: { message: 'slow down' } });
    renderPage(<Page />);
    const user = userEvent.setup({ delay: null });
    await user.type(screen.getByLabelText('Email'), 'me@example.com');
    await user.click(screen.getByRole('button', { name: buttonLabel }));
    expect(await screen.findByText('Too many requests. Please wait a moment and try again.')).toBeInTheDocument();
  });
});

describe('reset password', () => {
  async function openReset(address: string, userAgent = DESKTOP_UA) {
    visit(address, userAgent);
    renderPage(<ResetPasswordPage />);
    const user = userEvent.setup({ delay: null });
    return { user, button: screen.getByRole('button', { name: 'Reset Password' }) };
  }

  it('different passwords fail with the confirmation message and send nothing', async () => {
    const { user, button } = await openReset('/reset-password?token=r-1');
    await user.type(screen.getByPlaceholderText('New password'), 'abcdefgh');
    await user.type(screen.getByPlaceholderText('Confirm password'), 'abcdefgX');
    expect(button).toBeEnabled();
    await user.click(button);
    expect(await screen.findByText('Password confirmation does not match.')).toBeInTheDocument();
    expect(service.requests).toEqual([]);
  });

  it('sends the token and new password; Enter sends nothing; short passwords keep it disabled', async () => {
    service.route('POST /auth/reset-password', { json: { message: 'Password has been reset.' } });
    const { user, button } = await openReset('/reset-password?token=r-2');
    await user.type(screen.getByPlaceholderText('New password'), 'newpass1');
    await user.type(screen.getByPlaceholderText('Confirm password'), 'newpass');
    expect(button).toBeDisabled();
    await user.type(screen.getByPlaceholderText('Confirm password'), '1{Enter}');
    expect(service.requests).toEqual([]);
    await user.click(button);
    expect(await screen.findByText('Password has been reset.')).toBeInTheDocument();
    expect(service.sent('POST /auth/reset-password')[0].body).toEqual({ token: 'r-2', newPassword: 'newpass1' });
    expect(button).toBeEnabled();
  });

  it('without a token shows the missing-token message and stays disabled', async () => {
    const { user, button } = await openReset('/reset-password?token=');
    expect(screen.getByText('Missing reset token. Open the password reset link from your email.')).toBeInTheDocument();
    await user.type(screen.getByPlaceholderText('New password'), 'abcdefgh');
    await user.type(screen.getByPlaceholderText('Confirm password'), 'abcdefgh');
    expect(button).toBeDisabled();
  });

  it('each field toggles its own visibility; a phone gets "Open App"', async () => {
    const { user } = await openReset('/reset-password?token=x%20y', PHONE_UA);
    const [first, second] = screen.getAllByRole('button', { name: 'Show password' });
    await user.click(first);
    expect(screen.getByPlaceholderText('New password')).toHaveAttribute('type', 'text');
    expect(screen.getByPlaceholderText('Confirm password')).toHaveAttribute('type', 'password');
    expect(screen.getByRole('button', { name: 'Hide password' })).toBe(first);
    expect(second).toHaveAccessibleName('Show password');
    expect(await screen.findByText('Open App')).toHaveAttribute('href', 'rvb://reset-password?token=x%20y');
  });
});
