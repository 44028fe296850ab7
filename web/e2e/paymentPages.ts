// Builds the payment test page (pages/payment-harness.html) into the browser build's
// __e2e folder, so the stand-in serves it on the app's own origin next to /login.
import { existsSync, statSync } from 'node:fs';
import { resolve } from 'node:path';
import react from '@vitejs/plugin-react';
import { build } from 'vite';
import { loadBuildSettings } from '../buildSettings';
import appConfig from '../vite.config';
import { WEB_OUT_BROWSER } from './harness';

const pagesDir = resolve(import.meta.dirname, 'pages');
const outDir = resolve(WEB_OUT_BROWSER, '__e2e');
export const PAYMENT_HARNESS_PATH = '/__e2e/payment-harness';

/** Builds the page unless a build newer than the browser build is already there. */
export async function buildPaymentHarness(env: NodeJS.ProcessEnv = process.env): Promise<void> {
  const page = resolve(outDir, 'payment-harness.html');
  const browserBuild = resolve(WEB_OUT_BROWSER, 'index.html');
  if (existsSync(page) && statSync(page).mtimeMs > statSync(browserBuild).mtimeMs) return;
  const settings = loadBuildSettings({ ...env, RVB_API_BASE_URL: '/api' });
  await build({
    configFile: false,
    logLevel: 'warn',
    root: pagesDir,
    base: '/__e2e/',
    plugins: [react()],
    resolve: appConfig.resolve,
    define: { __RVB_SETTINGS__: JSON.stringify(settings) },
    build: { outDir, emptyOutDir: true, rollupOptions: { input: resolve(pagesDir, 'payment-harness.html') } },
  });
}
