// Stands in, inside the relay connector's utilities only, for the codecs that
// derive transaction ids on Algorand (MessagePack), Polkadot and Sui (BLAKE2b).
// They run only on the answer to those chains' own signing methods; this UI
// asks wallets for EIP-155 methods alone, so they are never called here.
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
