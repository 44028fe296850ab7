// @vitest-environment jsdom
import { describe, expect, it } from 'vitest';
import { cookieStorage, createStorage } from 'wagmi';
import { documentKeepsCookies, walletKitStorageBackend, type KitStorageBackend } from './kitStorage';

/** A document like the host's own scheme: cookies written to it are dropped. */
const cookieAverse = () => ({
  get cookie() {
    return '';
  },
  set cookie(_value: string) {},
});

function memoryStorage(): KitStorageBackend & { map: Map<string, string> } {
  const map = new Map<string, string>();
  return { map, getItem: (k) => map.get(k) ?? null, setItem: (k, v) => void map.set(k, v), removeItem: (k) => void map.delete(k) };
}

describe('the wallet kit storage', () => {
  it('keeps cookies where the document keeps them and leaves no probe behind', () => {
    expect(documentKeepsCookies(document)).toBe(true);
    expect(document.cookie).not.toContain('ravelbloom-cookie-probe');
    expect(walletKitStorageBackend(document, memoryStorage())).toBe(cookieStorage);
  });

  it.each([
    ['drops cookies', cookieAverse()],
    [
      'throws on cookies',
      {
        get cookie(): string {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        },
        set cookie(_value: string) {
          throw new DOMException('The operation is insecure.', 'SecurityError');
        },
      },
    ],
  ])('falls back to local storage in a document that %s, so the connection outlives the page', async (_case, doc) => {
    const local = memoryStorage();
    expect(documentKeepsCookies(doc)).toBe(false);
    const backend = walletKitStorageBackend(doc, local);
    expect(backend).toBe(local);

    await createStorage({ storage: backend, key: 'ravelbloom-web-wallet' }).setItem('recentConnectorId', 'walletConnect');
    // A later page (the host after a restart) reads what the first one wrote.
    const later = createStorage({ storage: walletKitStorageBackend(cookieAverse(), local), key: 'ravelbloom-web-wallet' });
    expect(await later.getItem('recentConnectorId')).toBe('walletConnect');
  });
});
