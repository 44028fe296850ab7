// The UI's host operations against the host's capability table: an operation the
// UI calls but the host does not grant fails only at run time inside the window,
// so the two lists are compared here, read from the host's own source.
import { readFileSync } from 'node:fs';
import { resolve } from 'node:path';
import { describe, expect, it } from 'vitest';
import { HostOperation } from './hostBridge';

const TABLE = resolve(import.meta.dirname, '../../src/bridge/capability_table.cpp');

/** Each entry of the table as [name, access]; an entry opens a line: `{"name", {arguments…}, Access::kind, …}`. */
function capabilityEntries(source: string): Array<[string, string]> {
  const start = source.indexOf('std::vector<Operation> table{');
  if (start < 0) throw new Error(`no operation table in ${TABLE}`);
  const table = source.slice(start, source.indexOf('\n  };', start));
  return [...table.matchAll(/^\s*\{"([a-z_]+)",[\s\S]*?Access::(\w+)/gm)].map((m) => [m[1], m[2]]);
}

describe('host operations', () => {
  const entries = capabilityEntries(readFileSync(TABLE, 'utf8'));

  it('reads the capability table', () => {
    // Known entries of both kinds, so a change of the table's layout shows here first.
    expect(entries).toContainEqual(['get_or_create_stronghold_password', 'host_command']);
    expect(entries).toContainEqual(['vault_close', 'not_granted']);
  });

  it('are exactly what the host lets the window call', () => {
    const callable = entries.filter(([, access]) => access !== 'not_granted').map(([name]) => name);
    expect([...Object.values(HostOperation)].sort()).toEqual(callable.sort());
  });
});
