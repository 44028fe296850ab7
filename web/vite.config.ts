import { defineConfig } from 'vite';
import react from '@vitejs/plugin-react';
import { readdirSync } from 'node:fs';
import { resolve } from 'node:path';
import { loadBuildSettings } from './buildSettings';

const pagesDir = resolve(__dirname, 'pages');
const documents = readdirSync(pagesDir).filter((name) => name.endsWith('.html'));
const settings = loadBuildSettings();

// RVB_WEB_OUT picks the output folder: "out" is what the host embeds,
// "out-browser" the build the service stand-in serves in browser mode.
const outDir = resolve(__dirname, process.env.RVB_WEB_OUT ?? 'out');

export default defineConfig({
  root: pagesDir,
  publicDir: resolve(pagesDir, 'public'),
  base: '/',
  plugins: [react()],
  define: {
    __RVB_SETTINGS__: JSON.stringify(settings),
  },
  build: {
    outDir,
    emptyOutDir: true,
    assetsInlineLimit: 0,
    rollupOptions: {
      input: Object.fromEntries(documents.map((name) => [name.replace(/\.html$/, ''), resolve(pagesDir, name)])),
    },
  },
  test: {
    root: __dirname,
    include: ['**/*.test.{ts,tsx}'],
    exclude: ['node_modules/**', 'out/**', 'out-browser/**', 'e2e/**'],
    environment: 'node',
    setupFiles: [resolve(__dirname, 'test-support/setup.ts')],
  },
});
