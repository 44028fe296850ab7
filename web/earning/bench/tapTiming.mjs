// Tap responsiveness in Chromium against the service stand-in (run by hand:
// `node earning/bench/tapTiming.mjs` from web/, after building web/out-browser
// and service-sim). Reports the time from pointer-down to the counter's DOM
// update and to the next frame over 200 presses, then drives 20 presses a
// second for 10 s and lists main-thread long tasks (over 50 ms).
// Wall-clock figures grow with the machine's load (the run prints it); the
// renderer's CPU time per press, the components rendered per press and the
// count of tasks over 50 ms of CPU time (from a trace) do not.
import { execFileSync, spawn } from 'node:child_process';
import { existsSync, readFileSync } from 'node:fs';
import { loadavg } from 'node:os';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { chromium } from 'playwright-core';

const root = resolve(dirname(fileURLToPath(import.meta.url)), '../../..');
const CHROMIUM_ARGS = ['--headless', '--no-sandbox', '--disable-gpu', '--disable-quic', '--no-first-run', '--disable-background-networking', '--disable-component-update', '--disable-sync'];

function startSim() {
  const child = spawn(process.execPath, [resolve(root, 'service-sim/dist/src/main.js'), '--port', '0', '--web', resolve(root, 'web/out-browser')], { stdio: ['ignore', 'pipe', 'inherit'] });
  return new Promise((done, fail) => {
    let out = '';
    child.stdout.on('data', (chunk) => {
      out += chunk;
      const match = /listening on (http:\/\/[\d.:]+)/.exec(out);
      if (match) done({ url: match[1], child });
    });
    child.once('exit', (code) => fail(new Error(`stand-in exited with ${code}`)));
  });
}

const percentile = (sorted, p) => sorted[Math.min(sorted.length - 1, Math.ceil((p / 100) * sorted.length) - 1)];
const summary = (values) => {
  const sorted = [...values].sort((a, b) => a - b);
  return `median ${percentile(sorted, 50).toFixed(1)} ms, p95 ${percentile(sorted, 95).toFixed(1)} ms, max ${sorted.at(-1).toFixed(1)} ms (n=${sorted.length})`;
};

// CPU time (ms) of each renderer process: its main thread (from /proc) and all its threads.
async function rendererCpu(browserSession) {
  const { processInfo } = await browserSession.send('SystemInfo.getProcessInfo');
  const tick = existsSync('/proc/self/stat') ? 1000 / Number(execFileSync('getconf', ['CLK_TCK']).toString().trim() || 100) : 0;
  const mainThread = (pid) => {
    try {
      const text = readFileSync(`/proc/${pid}/task/${pid}/stat`, 'utf8');
      const fields = text.slice(text.lastIndexOf(')') + 2).split(' ');
      return (Number(fields[11]) + Number(fields[12])) * tick;
    } catch {
      return Number.NaN;
    }
  };
  return new Map(processInfo.filter((p) => p.type === 'renderer').map((p) => [p.id, { main: mainThread(p.id), all: p.cpuTime * 1000 }]));
}

// Counts the components React renders, through the hook its developer tools use:
// a component counts when it ran in a commit (mounted, or marked as having done work).
function countRenders() {
  const counts = new Map();
  const nameOf = (fiber) => {
    const type = fiber.type;
    if (!type) return null;
    if (fiber.tag === 11) return type.displayName || type.render?.displayName || type.render?.name || 'ForwardRef';
    if (fiber.tag === 14) return type.displayName || type.type?.displayName || type.type?.name || 'Memo';
    return type.displayName || type.name || 'Anonymous';
  };
  const walk = (fiber) => {
    const previous = fiber.alternate;
    if ([0, 11, 14, 15].includes(fiber.tag) && (!previous || (fiber.flags & 1) === 1)) {
      const name = nameOf(fiber);
      if (name) counts.set(name, (counts.get(name) ?? 0) + 1);
    }
    // An untouched subtree keeps its children; nothing below it rendered.
    if (previous && fiber.child === previous.child) return;
    for (let next = fiber.child; next; next = next.sibling) walk(next);
  };
  window.__tapRenders = counts;
  window.__REACT_DEVTOOLS_GLOBAL_HOOK__ = {
    supportsFiber: true,
    renderers: new Map(),
    inject: () => 1,
    onCommitFiberRoot: (_id, root) => walk(root.current),
    onCommitFiberUnmount: () => undefined,
    onPostCommitFiberRoot: () => undefined,
    checkDCE: () => undefined,
  };
}

const loadText = () => loadavg().map((v) => v.toFixed(1)).join(' ');
console.log(`machine load average at start: ${loadText()}`);
const { url, child } = await startSim();
const browser = await chromium.launch({ executablePath: process.env.RVB_CHROMIUM ?? '/usr/bin/chromium', headless: true, args: CHROMIUM_ARGS });
try {
  const email = 'bench@ravelbloom.example';
  const password = 'bench-password-1';
  await fetch(`${url}/__sim/users`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ email, password, verified: true }) });
  await fetch(`${url}/__sim/config`, { method: 'POST', headers: { 'Content-Type': 'application/json' }, body: JSON.stringify({ freeDailyHits: 100000 }) });
  const context = await browser.newContext({ baseURL: url });
  await context.addInitScript(countRenders);
  const page = await context.newPage();
  await page.setViewportSize({ width: 1280, height: 840 });
  await page.goto('/login');
  await page.evaluate(async ({ e, p }) => {
    const response = await fetch('/api/auth/login', { method: 'POST', headers: { 'Content-Type': 'application/json' }, credentials: 'include', body: JSON.stringify({ email: e, password: p, useRefreshCookie: true }) });
    sessionStorage.setItem('ravelbloom_web_access_token', (await response.json()).accessToken);
  }, { e: email, p: password });
  await page.goto('/#tap');
  await page.getByTestId('tap-button').getByText('TAP TO EARN', { exact: true }).waitFor();

  await page.evaluate(() => {
    const state = { samples: [], pending: null, longTasks: [] };
    window.__tapTiming = state;
    const counter = document.querySelector('[data-testid="tap-remaining"]');
    window.addEventListener('pointerdown', (event) => { state.pending = { start: event.timeStamp }; }, { capture: true });
    new MutationObserver(() => {
      const sample = state.pending;
      if (!sample || sample.dom !== undefined) return;
      sample.dom = performance.now() - sample.start;
      requestAnimationFrame(() => {
        sample.frame = performance.now() - sample.start;
        state.samples.push(sample);
      });
    }).observe(counter, { childList: true, characterData: true, subtree: true });
    new PerformanceObserver((list) => {
      for (const entry of list.getEntries()) state.longTasks.push({ at: entry.startTime, duration: entry.duration });
    }).observe({ type: 'longtask', buffered: false });
  });

  const box = await page.getByTestId('tap-button').boundingBox();
  const x = box.x + box.width / 2;
  const y = box.y + box.height / 2;
  await page.mouse.move(x, y);
  for (let i = 0; i < 200; i++) {
    await page.mouse.down();
    await page.mouse.up();
    // Mostly quick presses, with a pause now and then so batches go out meanwhile.
    await page.waitForTimeout(i % 20 === 19 ? 900 : 60);
  }
  await page.waitForTimeout(1500);
  const samples = await page.evaluate(() => window.__tapTiming.samples);
  console.log(`pointer-down → counter in the DOM: ${summary(samples.map((s) => s.dom))}`);
  console.log(`pointer-down → next frame:        ${summary(samples.map((s) => s.frame))}`);

  // 20 presses a second for 10 s, timed inside the page so the rate is exact.
  const cdp = await context.newCDPSession(page);
  await cdp.send('Performance.enable');
  const metrics = async () => Object.fromEntries((await cdp.send('Performance.getMetrics')).metrics.map((m) => [m.name, m.value]));
  const before = await metrics();
  // Top-level tasks of the renderer with their wall and thread CPU times: on a
  // shared machine a task can pass 50 ms of wall time while using far less CPU.
  await browser.startTracing(page, { categories: ['toplevel'] });
  const browserSession = await browser.newBrowserCDPSession();
  const cpuBefore = await rendererCpu(browserSession);
  const load = await page.evaluate(async () => {
    const state = window.__tapTiming;
    state.longTasks = [];
    window.__tapRenders?.clear();
    const button = document.querySelector('[data-testid="tap-button"]');
    const box = button.getBoundingClientRect();
    const start = performance.now();
    let presses = 0;
    await new Promise((done) => {
      const timer = setInterval(() => {
        const init = { bubbles: true, cancelable: true, isPrimary: true, pointerType: 'mouse', pointerId: 1, clientX: box.left + box.width / 2, clientY: box.top + box.height / 2 };
        button.dispatchEvent(new PointerEvent('pointerdown', init));
        button.dispatchEvent(new PointerEvent('pointerup', init));
        presses += 1;
        if (presses >= 200) {
          clearInterval(timer);
          done();
        }
      }, 50);
    });
    const seconds = (performance.now() - start) / 1000;
    await new Promise((r) => setTimeout(r, 1500));
    return { presses, seconds, longTasks: state.longTasks, renders: [...(window.__tapRenders ?? new Map())] };
  });
  const after = await metrics();
  const trace = JSON.parse((await browser.stopTracing()).toString()).traceEvents;
  const cpuAfter = await rendererCpu(browserSession);
  const perPress = (name) => (((after[name] - before[name]) * 1000) / load.presses).toFixed(2);
  console.log(`main thread per press: script ${perPress('ScriptDuration')} ms, style ${perPress('RecalcStyleDuration')} ms, layout ${perPress('LayoutDuration')} ms, all tasks ${perPress('TaskDuration')} ms`);
  // The page's renderer is the one that worked most meanwhile (the others are the browser's own pages).
  const cpu = [...cpuAfter].map(([pid, end]) => ({ main: end.main - (cpuBefore.get(pid)?.main ?? end.main), all: end.all - (cpuBefore.get(pid)?.all ?? end.all) })).sort((a, b) => b.all - a.all)[0];
  if (cpu) console.log(`renderer CPU per press (includes the 1.5 s after the last press): main thread ${(cpu.main / load.presses).toFixed(2)} ms, all its threads ${(cpu.all / load.presses).toFixed(2)} ms`);
  const renders = load.renders.sort((a, b) => b[1] - a[1]);
  const rendered = renders.reduce((sum, [, n]) => sum + n, 0);
  // Names are as the build left them (minified in a production build).
  if (renders.length) console.log(`components rendered per press: ${(rendered / load.presses).toFixed(1)} (most often: ${renders.slice(0, 5).map(([name, n]) => `${name} ${(n / load.presses).toFixed(2)}`).join(', ')})`);
  const mainThreads = new Set(trace.filter((e) => e.ph === 'M' && e.name === 'thread_name' && e.args?.name === 'CrRendererMain').map((e) => `${e.pid}:${e.tid}`));
  const tasksByThread = new Map();
  for (const e of trace) {
    const thread = `${e.pid}:${e.tid}`;
    if (e.ph !== 'X' || !/RunTask$/.test(e.name) || e.name.startsWith('TaskGraph') || !mainThreads.has(thread)) continue;
    if (!tasksByThread.has(thread)) tasksByThread.set(thread, []);
    tasksByThread.get(thread).push({ wall: e.dur / 1000, cpu: (e.tdur ?? Number.NaN) / 1000 });
  }
  // The page's thread is the busiest one.
  const total = (tasks) => tasks.reduce((sum, t) => sum + t.wall, 0);
  const tasks = [...tasksByThread.values()].sort((a, b) => total(b) - total(a))[0] ?? [];
  const wallOver = tasks.filter((t) => t.wall > 50);
  const cpuOver = tasks.filter((t) => t.cpu > 50);
  const longestCpu = Math.max(0, ...tasks.map((t) => t.cpu).filter((v) => Number.isFinite(v)));
  console.log(`renderer main-thread tasks meanwhile: ${tasks.length}; over 50 ms of wall time ${wallOver.length}, over 50 ms of CPU time ${cpuOver.length} (longest ${longestCpu.toFixed(1)} ms CPU)`);
  const over50 = load.longTasks.filter((t) => t.duration > 50);
  const longTotal = over50.reduce((sum, t) => sum + t.duration, 0);
  console.log(`load: ${load.presses} presses in ${load.seconds.toFixed(1)} s; long tasks over 50 ms: ${over50.length}${over50.length ? ` (total ${longTotal.toFixed(0)} ms, longest ${Math.max(...over50.map((t) => t.duration)).toFixed(0)} ms)` : ''}`);
  const sessions = await (await fetch(`${url}/__sim/tap-sessions?email=${encodeURIComponent(email)}`)).json();
  const raw = sessions.items.flatMap((s) => s.batches).reduce((sum, b) => sum + b.rawTapCount, 0);
  console.log(`stand-in received ${raw} raw taps for 400 presses`);
  console.log(`machine load average at the end: ${loadText()}`);
} finally {
  await browser.close();
  child.kill('SIGTERM');
}
