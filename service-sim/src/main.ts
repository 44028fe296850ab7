// Command line: node dist/src/main.js [--port N] [--host H] [--web DIR | --no-web] [--no-seed] [--allow-origin O] [--log-requests] [--chains]
// Without --web it serves the repository's web/out-browser when that has been built.
import { existsSync } from 'node:fs';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import { DEMO_EMAIL, DEMO_PASSWORD } from './seed.js';
import { startSimServer } from './server.js';

function parseArgs(argv: string[]) {
  const options: { port: number; host: string; webDir?: string; seed: boolean; allowOrigins: string[]; logRequests: boolean; chains: boolean } = {
    port: 8787,
    host: '127.0.0.1',
    seed: true,
    allowOrigins: [],
    logRequests: false,
    chains: false,
  };
  for (let i = 0; i < argv.length; i++) {
    const arg = argv[i];
    const value = () => {
      const next = argv[++i];
      if (next === undefined) throw new Error(`${arg} needs a value`);
      return next;
    };
    if (arg === '--port') options.port = Number.parseInt(value(), 10);
    else if (arg === '--host') options.host = value();
    else if (arg === '--web') options.webDir = resolve(value());
    else if (arg === '--no-web') options.webDir = '';
    else if (arg === '--no-seed') options.seed = false;
    else if (arg === '--log-requests') options.logRequests = true;
    else if (arg === '--chains') options.chains = true;
    else if (arg === '--allow-origin') options.allowOrigins.push(value());
    else throw new Error(`unknown option ${arg}`);
  }
  if (options.webDir === undefined) {
    const built = resolve(dirname(fileURLToPath(import.meta.url)), '../../../web/out-browser');
    if (existsSync(built)) options.webDir = built;
  }
  if (options.webDir === '') options.webDir = undefined;
  if (!Number.isInteger(options.port) || options.port < 0 || options.port > 65535) throw new Error('--port needs a port number');
  return options;
}

const options = parseArgs(process.argv.slice(2));
const running = await startSimServer(options);
console.log(`service-sim listening on ${running.url}`);
console.log(`  API:          ${running.url}/api`);
if (options.webDir) console.log(`  browser mode: ${running.url}/  (UI from ${options.webDir})`);
if (options.seed) console.log(`  demo account: ${DEMO_EMAIL} / ${DEMO_PASSWORD}`);
for (const chain of running.sim.localChains?.chains ?? []) {
  console.log(`  local chain ${chain.chainId}: ${chain.rpcUrl}  (test USDT ${chain.tokenAddress})`);
}

const stop = () => {
  running.close().then(() => process.exit(0));
  // Local chains get up to 3 s to stop before they are killed.
  setTimeout(() => process.exit(0), 5000).unref();
};
process.on('SIGINT', stop);
process.on('SIGTERM', stop);
