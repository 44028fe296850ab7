// Lint of web/: the TypeScript and React rules, and the import boundaries
// between the layers (app → features → shared, never feature → feature).
import fs from 'node:fs';
import path from 'node:path';
import { fileURLToPath } from 'node:url';
import js from '@eslint/js';
import tseslint from 'typescript-eslint';
import reactHooks from 'eslint-plugin-react-hooks';
import { createNodeResolver, importX } from 'eslint-plugin-import-x';
import globals from 'globals';

const web = path.resolve(path.dirname(fileURLToPath(import.meta.url)), '../../web');

// Shared folders: they import neither features nor the app.
const shared = ['client', 'shell', 'payments', 'test-support'];
// Folders of web/ that hold no feature: the app, the pages' entry files, the
// browser tests and the font subset's build tooling.
const notFeatures = new Set(['app', 'pages', 'e2e', 'fonts', ...shared]);
// Feature folders, each importing shared code only: every other folder with
// TypeScript in it, so that a new feature is fenced in from its first file.
const features = fs
  .readdirSync(web, { withFileTypes: true })
  .filter((entry) => entry.isDirectory() && !notFeatures.has(entry.name))
  .filter((entry) => fs.readdirSync(path.join(web, entry.name)).some((name) => /\.tsx?$/.test(name)))
  .map((entry) => entry.name);

const dir = (name) => `./${name}`;

const zones = [
  ...features.map((feature) => ({
    target: dir(feature),
    from: [dir('app'), ...features.filter((other) => other !== feature).map(dir)],
    message: 'A feature imports only shared code (client, shell, payments, test-support): never the app or another feature.',
  })),
  ...shared.map((folder) => ({
    target: dir(folder),
    from: [dir('app'), ...features.map(dir)],
    message: 'Shared code imports neither the app nor a feature.',
  })),
];

export default tseslint.config(
  { basePath: web, ignores: ['node_modules/**', 'out/**', 'out-browser/**', '**/*.mjs'] },
  {
    basePath: web,
    files: ['**/*.{ts,tsx}'],
    extends: [js.configs.recommended, ...tseslint.configs.recommended],
    languageOptions: {
      ecmaVersion: 2022,
      sourceType: 'module',
      globals: { ...globals.browser, ...globals.node },
    },
    plugins: { 'import-x': importX, 'react-hooks': reactHooks },
    settings: {
      'import-x/resolver-next': [createNodeResolver({ extensions: ['.ts', '.tsx', '.js', '.json'] })],
    },
    rules: {
      'import-x/no-restricted-paths': ['error', { basePath: web, zones }],
      'react-hooks/rules-of-hooks': 'error',
      // Several effects run once per mount on purpose and say so; the rule still flags new omissions.
      'react-hooks/exhaustive-deps': 'warn',
      '@typescript-eslint/no-unused-vars': ['error', { argsIgnorePattern: '^_', varsIgnorePattern: '^_' }],
    },
  },
  {
    // The browser harness: `useE2e` sets up a suite, it is no React hook, and
    // values read back from the page are untyped by nature.
    basePath: web,
    files: ['e2e/**'],
    rules: {
      'react-hooks/rules-of-hooks': 'off',
      '@typescript-eslint/no-explicit-any': 'off',
    },
  },
);
