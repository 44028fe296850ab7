// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { fireEvent, screen, waitFor } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { RegisterPage } from './RegisterPage';
import { installFakeService, type FakeService } from './testing/fakeService';
import { renderPage } from './testing/renderPage';

// Typing through user-event is slow on a busy machine.
vi.setConfig({ testTimeout: 20_000 });

let service: FakeService;
const agreement = { agreement: { key: 'ua-2026-03', title: 'User Agreement', content: '<p>x</p>', updatedAt: '2026-03-01T00:00:00Z' } };

beforeEach(() => {
  window.sessionStorage.clear();
  window.history.replaceState({}, '', '/register');
  service = installFakeService();
  service.route('GET /public/agreement/current', { json: agreement });
});

afterEach(() => {
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function openForm() {
  renderPage(<RegisterPage />);
  await screen.findByText('Register your account and verify your email.');
  return userEvent.setup({ delay: null });
}

const field = (name: string) => screen.getByLabelText(name);
const createButton = () => screen.getByRole('button', { name: /Create Account|Creating...|Account Created/ });

async function fillValidForm(user: ReturnType<typeof userEvent.setup>, email = 'Jane.Doe@example.com') {
  await user.type(field('Email'), email);
  await user.type(screen.getByPlaceholderText('Password'), 'password1');
  await user.type(screen.getByPlaceholderText('Re-type password'), 'password1');
  await user.click(screen.getByRole('checkbox'));
}

describe('registration page', () => {
  it('shows the loading state during the session check, then the form with the referral code from the link', async () => {
    window.history.replaceState({}, '', '/register?ref=FRIEND42');
    renderPage(<RegisterPage />);
    expect(screen.getByText('Checking your session...')).toBeInTheDocument();
    expect(screen.getByText('Loading...')).toBeInTheDocument();
    await screen.findByText('Register your account and verify your email.');
    expect(field('Referral code')).toHaveValue('FRIEND42');
  });

  it('suggests the username from the email until the user types one', async () => {
    const user = await openForm();
    await user.type(field('Email'), 'Ab.C-d@example.com');
    expect(field('Username')).toHaveValue('abcd');
    await user.clear(field('Email'));
    await user.type(field('Email'), 'xy@example.com');
    expect(field('Username')).toHaveValue('user');
    await user.clear(field('Username'));
    await user.type(field('Username'), '_Mixed_Case');
    expect(field('Username')).toHaveValue('mixed_case');
    await user.type(field('Email'), 'more');
    expect(field('Username')).toHaveValue('mixed_case');
  });

  it.each([
    ['a 2-character username', { nickname: 'ab' }, 'Nickname must be 3–30 characters and start with a letter or number.'],
    ['7-character passwords', { password: 'pass123' }, null],
    ['different passwords', { again: 'password2' }, 'Passwords do not match.'],
  ])('keeps the button disabled with %s', async (_label, change, message) => {
    const user = await openForm();
    await fillValidForm(user);
    await waitFor(() => expect(createButton()).toBeEnabled());
    if ('nickname' in change) {
      await user.clear(field('Username'));
      await user.type(field('Username'), change.nickname!);
    }
    if ('password' in change) {
      await user.clear(screen.getByPlaceholderText('Password'));
      await user.type(screen.getByPlaceholderText('Password'), change.password!);
      await user.clear(screen.getByPlaceholderText('Re-type password'));
      await user.type(screen.getByPlaceholderText('Re-type password'), change.password!);
    }
    if ('again' in change) {
      await user.clear(screen.getByPlaceholderText('Re-type password'));
      await user.type(screen.getByPlaceholderText('Re-type password'), change.again!);
    }
    expect(createButton()).toBeDisabled();
    if (message) expect(screen.getByText(message)).toBeInTheDocument();
  });

  it('a double click sends one request; the success message stays with a disabled button', async () => {
    service.route('POST /auth/register', { status: 201, json: { message: 'Registration successful.' } });
    const user = await openForm();
    await fillValidForm(user);
    await user.type(field('Referral code'), '   ');
    await waitFor(() => expect(createButton()).toBeEnabled());
    await user.dblClick(createButton());
    expect(await screen.findByText('Registration successful. Check your email to verify your account.')).toBeInTheDocument();
    expect(service.sent('POST /auth/register')).toHaveLength(1);
    expect(service.sent('POST /auth/register')[0].body).toEqual({
      email: 'Jane.Doe@example.com',
      nickname: 'janedoe',
      password: 'password1',
      agreementAccepted: true,
      agreementVersionKey: 'ua-2026-03',
    });
    expect(screen.getByRole('button', { name: 'Account Created' })).toBeDisabled();
  });

  it('sends the fallback agreement key when the agreement cannot be read, and a failure lets the user try again', async () => {
    service.route('GET /public/agreement/current', { status: 500, json: { message: 'down' } });
    let attempt = 0;
    service.route('POST /auth/register', () =>
      ++attempt === 1 ? { status: 409, json: { message: 'Email already registered' } } : { json: { message: 'OK.' } },
    );
    const user = await openForm();
    await fillValidForm(user, ' someone@example.com ');
    // The lookup is retried once before it gives up.
    await waitFor(() => expect(createButton()).toBeEnabled(), { timeout: 4000 });
    await user.click(createButton());
    expect(await screen.findByText('This action conflicts with an existing request.')).toBeInTheDocument();
    fireEvent.submit(createButton().closest('form')!);
    await screen.findByText('OK. Check your email to verify your account.');
    const bodies = service.sent('POST /auth/register').map((r) => r.body as Record<string, unknown>);
    expect(bodies).toHaveLength(2);
    expect(bodies[0]).toMatchObject({ email: 'someone@example.com', agreementVersionKey: 'user-agreement-v1' });
  });
});
