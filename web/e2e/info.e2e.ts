// The public help, about, terms and privacy pages and their tabs against the stand-in.
import { describe, expect, test } from 'vitest';
import { expectAccessible, signInByApi, useE2e } from './harness';

const env = useE2e();

describe('information pages', () => {
  test('the public terms page with the service failing says the terms could not be loaded', async () => {
    await env.sim.reset();
    await env.sim.control('POST', '/failures', { rules: [{ path: '/public/agreement/current' }] });
    const { page } = await env.newPage();
    await page.goto('/terms');
    await page.getByText('Terms could not be loaded. Please try again later.').waitFor();
    expect(await page.locator('.info-page__title').innerText()).toBe('Terms of Service');
    expect(await page.getByText('Last updated:').count()).toBe(0);
    await expectAccessible(page, '/terms failing');
    // One try and the cache's one retry, nothing more.
    expect(await env.sim.requestCount('/public/agreement/current')).toBe(2);
  });

  test('the public pages show the service documents cleaned, with the way back', async () => {
    await env.sim.reset();
    await env.sim.setContentEntries([{ key: 'help_page', title: 'Help Centre', content: '<h2>Taps</h2><p onclick="alert(1)">Tap away.</p><script>window.__ran = 1</script><img src=x onerror="window.__ran = 2">' }]);
    const { page } = await env.newPage();
    await page.goto('/help');
    await page.getByRole('heading', { name: 'Taps' }).waitFor();
    expect(await page.locator('.info-page__title').innerText()).toBe('Help Centre');
    expect(await page.locator('.legal-content').innerHTML()).toBe('<h2>Taps</h2><p>Tap away.</p><img src="x">');
    expect(await page.evaluate(() => (window as unknown as { __ran?: number }).__ran)).toBeUndefined();
    expect(await page.getByRole('link', { name: '← Back to Ravelbloom' }).getAttribute('href')).toMatch(/^https?:\/\//);

    await page.goto('/privacy');
    await page.getByText(/^Last updated: /).waitFor();
    expect(await page.locator('.info-page__title').innerText()).toBe('Privacy Policy');

    await page.goto('/about');
    await page.locator('.legal-content').waitFor();
    expect(await page.locator('.info-page__title').innerText()).toBe('About Ravelbloom');
  });

  test('the tabs: built-in help without an entry, the agreement card, and the failed terms panel', async () => {
    await env.sim.reset();
    await env.sim.setContentEntries([{ key: 'help_page', content: null }]);
    await env.sim.control('POST', '/failures', { rules: [{ path: '/public/agreement/current' }] });
    const { page } = await env.newPage();
    await page.goto('/login');
    await signInByApi(page);
    // The shell reads the hash when a document starts, so each tab is a fresh load.
    const openTab = async (tab: string) => {
      await page.goto(`/#${tab}`);
      await page.reload();
    };
    await openTab('help');
    await page.getByText('estimated reward rate.', { exact: false }).waitFor();
    await openTab('privacy');
    await page.getByText('Updated', { exact: true }).waitFor();
    await page.getByRole('heading', { name: 'Privacy Policy' }).first().waitFor();
    await openTab('terms');
    await page.getByText('Terms could not be loaded. Please try again later.').waitFor();
    await page.getByRole('heading', { name: 'User Agreement' }).waitFor();
    await expectAccessible(page, '#terms failing');
  });
});
