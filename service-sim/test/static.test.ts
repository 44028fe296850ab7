// The browser build is served from one folder only; routes map to their documents.
import assert from 'node:assert/strict';
import { mkdtempSync, mkdirSync, rmSync, writeFileSync } from 'node:fs';
import { tmpdir } from 'node:os';
import { join } from 'node:path';
import { after, before, test } from 'node:test';
import { startSimServer, type SimServer } from '../src/server.js';
import { resolveInside } from '../src/static.js';

let root = '';
let running: SimServer;

before(async () => {
  root = mkdtempSync(join(tmpdir(), 'sim-static-'));
  const web = join(root, 'web');
  mkdirSync(join(web, 'assets'), { recursive: true });
  writeFileSync(join(web, 'index.html'), '<p>index</p>');
  writeFileSync(join(web, 'login.html'), '<p>login</p>');
  writeFileSync(join(web, '404.html'), '<p>missing</p>');
  writeFileSync(join(web, 'assets', 'app.js'), 'console.log(1)');
  writeFileSync(join(root, 'secret.txt'), 'outside the web folder');
  running = await startSimServer({ port: 0, webDir: web, seed: false });
});

after(async () => {
  await running.close();
  rmSync(root, { recursive: true, force: true });
});

test('routes are served as documents with their types', async () => {
  const cases = [
    { path: '/', status: 200, body: '<p>index</p>', type: /text\/html/ },
    { path: '/login', status: 200, body: '<p>login</p>', type: /text\/html/ },
    { path: '/login.html', status: 200, body: '<p>login</p>', type: /text\/html/ },
    { path: '/assets/app.js', status: 200, body: 'console.log(1)', type: /text\/javascript/ },
    { path: '/nowhere', status: 404, body: '<p>missing</p>', type: /text\/html/ },
  ];
  for (const c of cases) {
    const response = await fetch(`${running.url}${c.path}`);
    assert.equal(response.status, c.status, c.path);
    assert.match(response.headers.get('content-type') ?? '', c.type, c.path);
    assert.equal(await response.text(), c.body, c.path);
  }
});

test('nothing outside the web folder can be reached', async () => {
  for (const path of ['/../secret.txt', '/%2e%2e/secret.txt', '/assets/%2e%2e/%2e%2e/secret.txt', '/..%2fsecret.txt', '/%00']) {
    const response = await fetch(`${running.url}${path}`);
    assert.notEqual(await response.text(), 'outside the web folder', path);
  }
  assert.equal(resolveInside('/srv/web', '/../secret.txt'), null);
  assert.equal(resolveInside('/srv/web', '/%2e%2e/secret.txt'), null);
  assert.equal(resolveInside('/srv/web', '/a/%00'), null);
  assert.equal(resolveInside('/srv/web', '/a/b.js'), '/srv/web/a/b.js');
});
