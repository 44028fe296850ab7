// Stands in, inside the relay connector's utilities only, for the codecs that
// derive transaction ids and addresses on other chains: Algorand (MessagePack,
// base32), Polkadot and Sui (BLAKE2b), Solana, Sui and Polkadot (base58). They
// run only on the answer to those chains' own signing methods; this UI asks
// wallets for EIP-155 methods alone, so they are never called here. The relay
// connector catches such a failure and only logs it.
function unused(name: string): never {
  throw new Error(`${name} is not part of this build: only EIP-155 wallets are used.`);
}

export function decode(): never {
  return unused('MessagePack');
}

export function encode(): never {
  return unused('MessagePack');
}

export function blake2b(): never {
  return unused('BLAKE2b');
}

const unusedBase = (name: string) => ({ encode: (): never => unused(name), decode: (): never => unused(name) });

export const base58 = unusedBase('base58');

export const base32 = unusedBase('base32');
