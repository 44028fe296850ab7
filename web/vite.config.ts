import { defineConfig, type Plugin } from 'vite';
import react from '@vitejs/plugin-react';
import { resolve } from 'node:path';
import { loadBuildSettings } from './buildSettings.ts';
import { generatedDocuments } from './documents.ts';
import { withBootSplash } from './shell/main/bootSplash.ts';
import { walletKitReplacements } from './walletKitBuild.ts';

const pagesDir = resolve(import.meta.dirname, 'pages');
const settings = loadBuildSettings();
const documents = generatedDocuments(pagesDir, settings);

// The main document paints the shell's restoring card before its scripts run.
function mainDocumentFirstPaint(): Plugin {
  return {
    name: 'rvb-main-document-first-paint',
    transformIndexHtml: {
      order: 'pre',
      handler: (html, context) => (context.path === '/index.html' ? withBootSplash(html) : html),
    },
  };
}

// RVB_WEB_OUT picks the output folder: "out" is what the host embeds,
// "out-browser" the build the service stand-in serves in browser mode.
const outDir = resolve(import.meta.dirname, process.env.RVB_WEB_OUT ?? 'out');

export default defineConfig({
  root: pagesDir,
  publicDir: resolve(pagesDir, 'public'),
  base: '/',
  plugins: [documents.plugin, walletKitReplacements(), react(), mainDocumentFirstPaint()],
  resolve: {
    // The relay connector's utilities pin their own patch releases of these; the
    // one copy viem uses serves both (same API), instead of three copies of the curves.
    dedupe: ['@noble/curves', 'ox'],
    alias: { '@reown/appkit/core': resolve(import.meta.dirname, 'payments/noRelayModal.ts') },
  },
  define: {
    __RVB_SETTINGS__: JSON.stringify(settings),
  },
  build: {
    outDir,
    emptyOutDir: true,
    assetsInlineLimit: 0,
    rollupOptions: {
      input: documents.input,
    },
  },
  test: {
    root: import.meta.dirname,
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'out/**', 'out-browser/**', 'e2e/**'],
    environment: 'node',
    setupFiles: [resolve(import.meta.dirname, 'test-support/setup.ts')],
  },
});
