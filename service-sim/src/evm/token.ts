// The test USDT token of the local chains: its committed build (abi + bytecode) and the compile
// step that produced it, so a test can show the committed build matches the source.
import { readFileSync, writeFileSync } from 'node:fs';
import { createRequire } from 'node:module';
import { dirname, resolve } from 'node:path';
import { fileURLToPath } from 'node:url';
import type { Abi, Hex } from 'viem';

const contractsDir = resolve(dirname(fileURLToPath(import.meta.url)), '../../../contracts');
export const TOKEN_SOURCE = resolve(contractsDir, 'TestUsdt.sol');
export const TOKEN_BUILD = resolve(contractsDir, 'TestUsdt.json');
export const TOKEN_DECIMALS = 6;

export interface TokenBuild { compiler: string; abi: Abi; bytecode: Hex }

export function loadTestToken(): TokenBuild {
  return JSON.parse(readFileSync(TOKEN_BUILD, 'utf8')) as TokenBuild;
}

/** Compiles the source with solc-js (no download: the compiler ships in the package). */
export function compileTestToken(): TokenBuild {
  const solc = createRequire(import.meta.url)('solc');
  const input = {
    language: 'Solidity',
    sources: { 'TestUsdt.sol': { content: readFileSync(TOKEN_SOURCE, 'utf8') } },
    settings: {
      optimizer: { enabled: true, runs: 200 },
      // Shanghai runs on every local node we might swap in.
      evmVersion: 'shanghai',
      outputSelection: { '*': { TestUsdt: ['abi', 'evm.bytecode.object'] } },
    },
  };
  const output = JSON.parse(solc.compile(JSON.stringify(input)));
  const errors = (output.errors ?? []).filter((e: { severity: string }) => e.severity === 'error');
  if (errors.length) throw new Error(`TestUsdt.sol does not compile:\n${errors.map((e: { formattedMessage: string }) => e.formattedMessage).join('\n')}`);
  const contract = output.contracts['TestUsdt.sol'].TestUsdt;
  return { compiler: solc.version(), abi: contract.abi, bytecode: `0x${contract.evm.bytecode.object}` };
}

// `node dist/src/evm/token.js --write` rebuilds the committed JSON after a change to the source.
if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url) && process.argv.includes('--write')) {
  writeFileSync(TOKEN_BUILD, `${JSON.stringify(compileTestToken(), null, 2)}\n`);
  console.log(`wrote ${TOKEN_BUILD}`);
}
