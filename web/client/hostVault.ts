// The encrypted record store of the desktop host, as the UI sees it. Every
// operation names the vault by the path of its file; bytes travel as arrays of
// numbers 0..255.
import { HostOperation, invokeHost } from './hostBridge';

function toBytes(value: unknown): Uint8Array | null {
  if (value === null || value === undefined) return null;
  if (!Array.isArray(value)) throw new Error('The vault answered a record that is not a byte array.');
  return Uint8Array.from(value as number[]);
}

/** The plain record store of one vault client. */
export class VaultStore {
  constructor(
    private readonly snapshotPath: string,
    private readonly client: string,
  ) {}

  async get(key: string): Promise<Uint8Array | null> {
    const value = await invokeHost<unknown>(HostOperation.vaultGetRecord, { snapshotPath: this.snapshotPath, client: this.client, key });
    return toBytes(value);
  }

  async insert(key: string, value: Uint8Array): Promise<void> {
    await invokeHost(HostOperation.vaultSaveRecord, { snapshotPath: this.snapshotPath, client: this.client, key, value: Array.from(value) });
  }

  async remove(key: string): Promise<void> {
    await invokeHost(HostOperation.vaultRemoveRecord, { snapshotPath: this.snapshotPath, client: this.client, key });
  }
}

/** One vault file opened in the host's memory. */
export class Vault {
  private constructor(readonly snapshotPath: string) {}

  /** Opens the vault at the path; a missing file gives an empty vault (nothing written yet). */
  static async open(snapshotPath: string, password: string): Promise<Vault> {
    await invokeHost(HostOperation.vaultOpen, { snapshotPath, password });
    return new Vault(snapshotPath);
  }

  async loadClient(client: string): Promise<VaultStore> {
    await invokeHost(HostOperation.vaultLoadClient, { snapshotPath: this.snapshotPath, client });
    return new VaultStore(this.snapshotPath, client);
  }

  async createClient(client: string): Promise<VaultStore> {
    await invokeHost(HostOperation.vaultCreateClient, { snapshotPath: this.snapshotPath, client });
    return new VaultStore(this.snapshotPath, client);
  }

  /** Writes the whole vault, encrypted, to its file. */
  async save(): Promise<void> {
    await invokeHost(HostOperation.vaultSave, { snapshotPath: this.snapshotPath });
  }
}
