// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { screen, waitFor, within } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { RegisterPage } from '../access/RegisterPage';
import { installFakeService, type FakeService } from '../access/testing/fakeService';
import { renderPage } from '../access/testing/renderPage';
import { formatAgreementUpdatedDate } from '../shell/agreement';
import { installFakeHost, removeFakeHost, type HostHandlers } from '../test-support/fakeHost';
import { UiDocumentDialogs } from './UiDocumentDialogs';

vi.setConfig({ testTimeout: 20_000 });

const terms = {
  agreement: {
    key: 'ua-2026-03',
    title: 'User Agreement',
    content: '<h2>Fair use</h2><p onclick="alert(1)">Play fair.</p><script>window.__ran = true</script>',
    displayUpdatedDate: '2025-01-31',
    updatedAt: '2025-02-01T00:00:00Z',
  },
};

// A host whose vault holds no session yet: the page's session check finds no token.
const EMPTY_VAULT: HostHandlers = {
  path_resolve_directory: () => '/data/ravelbloom-desktop',
  path_join: ({ paths }) => (paths as string[]).join('/'),
  get_or_create_stronghold_password: () => 'vault-password',
  vault_open: () => null,
  vault_load_client: () => {
    throw 'client not found';
  },
  vault_create_client: () => null,
  vault_get_store_record: () => null,
};

let service: FakeService;

beforeEach(() => {
  window.sessionStorage.clear();
  window.history.replaceState({}, '', '/register?ref=FRIEND42');
  service = installFakeService();
  service.route('GET /public/agreement/current', { json: terms });
});

afterEach(() => {
  removeFakeHost();
  vi.unstubAllGlobals();
  vi.restoreAllMocks();
});

async function openFilledForm() {
  renderPage(
    <>
      <RegisterPage />
      <UiDocumentDialogs />
    </>,
  );
  await screen.findByText('Register your account and verify your email.');
  const user = userEvent.setup({ delay: null });
  await user.type(screen.getByLabelText('Email'), 'jane@example.com');
  await user.type(screen.getByPlaceholderText('Password'), 'password1');
  await user.click(screen.getByRole('checkbox'));
  return user;
}

function formValues() {
  return {
    email: (screen.getByLabelText('Email') as HTMLInputElement).value,
    username: (screen.getByLabelText('Username') as HTMLInputElement).value,
    password: (screen.getByPlaceholderText('Password') as HTMLInputElement).value,
    referral: (screen.getByLabelText('Referral code') as HTMLInputElement).value,
    agreed: (screen.getByRole('checkbox') as HTMLInputElement).checked,
  };
}

const FILLED = { email: 'jane@example.com', username: 'jane', password: 'password1', referral: 'FRIEND42', agreed: true };

describe('UI documents from new-window links inside the host', () => {
  it('shows the terms over the form, keeps focus inside, closes with Escape back to the link, and the form is untouched', async () => {
    const host = installFakeHost(EMPTY_VAULT);
    const user = await openFilledForm();
    const open = vi.spyOn(window, 'open');

    const link = screen.getByRole('link', { name: 'Terms of Service' });
    await user.click(link);
    const dialog = await screen.findByRole('dialog', { name: 'User Agreement' });
    expect(await within(dialog).findByText('Play fair.')).toBeTruthy();
    expect(within(dialog).getByText(`Last updated: ${formatAgreementUpdatedDate(terms.agreement)}`)).toBeTruthy();
    expect(dialog.querySelector('script, [onclick]')).toBeNull();
    expect(dialog.contains(document.activeElement)).toBe(true);
    for (let i = 0; i < 6; i += 1) {
      await user.keyboard(i % 2 ? '{Shift>}{Tab}{/Shift}' : '{Tab}');
      expect(dialog.contains(document.activeElement)).toBe(true);
    }

    await user.keyboard('{Escape}');
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(document.activeElement).toBe(link);
    expect(formValues()).toEqual(FILLED);
    expect(window.location.pathname + window.location.search).toBe('/register?ref=FRIEND42');
    expect(open).not.toHaveBeenCalled();
    expect(host.mock.calls.map(([operation]) => operation)).not.toContain('opener_open_url');
    // The page and the dialog share the one cache entry of the current agreement.
    expect(service.sent('GET /public/agreement/current')).toHaveLength(1);
  });

  it('shows the privacy policy\'s loading and failure texts under its built-in title, and "Close" closes it', async () => {
    installFakeHost(EMPTY_VAULT);
    let fail: () => void = () => undefined;
    const failing = new Promise<void>((resolve) => (fail = resolve));
    service.route('GET /public/agreement/privacy_policy', async () => {
      await failing;
      return { status: 500, json: { message: 'down' } };
    });
    const user = await openFilledForm();

    await user.click(screen.getByRole('link', { name: 'Privacy Policy' }));
    const dialog = await screen.findByRole('dialog', { name: 'Privacy Policy' });
    expect(within(dialog).getByRole('status').textContent).toBe('Loading privacy policy...');
    fail();
    // The lookup is retried once before it counts as failed.
    expect(await within(dialog).findByText('Privacy policy could not be loaded. Please try again later.', {}, { timeout: 5000 })).toBeTruthy();
    expect(within(dialog).queryByText(/Last updated/)).toBeNull();

    await user.click(within(dialog).getByRole('button', { name: 'Close' }));
    await waitFor(() => expect(screen.queryByRole('dialog')).toBeNull());
    expect(formValues()).toEqual(FILLED);
  });

  it('shows any new-window link to a UI document, here help with its built-in content when the service has none', async () => {
    installFakeHost(EMPTY_VAULT);
    service.route('GET /public/cms?locale=en&keys=help_page', { json: { items: [] } });
    renderPage(
      <>
        <a href="/help" target="_blank" rel="noopener noreferrer">
          Help
        </a>
        <UiDocumentDialogs />
      </>,
    );
    const user = userEvent.setup({ delay: null });
    await user.click(screen.getByRole('link', { name: 'Help' }));
    const dialog = await screen.findByRole('dialog', { name: 'Help' });
    expect(await within(dialog).findByRole('heading', { name: 'Withdrawals' })).toBeTruthy();
    expect(within(dialog).getByText(/daily tap amount, and reward\.$/)).toBeTruthy();
  });

  it('in a browser leaves the link to open its new tab', async () => {
    const user = await openFilledForm();
    const defaults: boolean[] = [];
    const record = (event: Event) => {
      defaults.push(event.defaultPrevented);
      // jsdom cannot open windows; the test only needs to see that nothing took the click.
      event.preventDefault();
    };
    window.addEventListener('click', record);
    await user.click(screen.getByRole('link', { name: 'Terms of Service' }));
    window.removeEventListener('click', record);
    expect(defaults).toEqual([false]);
    expect(screen.queryByRole('dialog')).toBeNull();
  });
});
