// The token transfer of a payment as exactly one `eth_sendTransaction` to the wallet.
//
// The kit's contract write is not used for it: when the wallet answers invalid input (-32000,
// as a node's "insufficient funds"), invalid parameters or an unknown method, the write sends
// the same transfer again as `wallet_sendTransaction`: a second prompt in a wallet that takes
// that method, and the generic failure text instead of the balance text in one that does not. Like that write with no chain given, this
// neither checks the wallet's chain (the attempt has just brought it onto the intent's)
// nor estimates gas: the wallet does that for the transaction it is asked to send.
import { encodeFunctionData, getContractError, InvalidAddressError, isAddress, type Address, type Hex } from 'viem';

/** The ERC-20 `transfer`: the whole contract interface a payment needs. */
export const erc20TransferAbi = [
  {
    type: 'function',
    name: 'transfer',
    stateMutability: 'nonpayable',
    inputs: [
      { name: 'to', type: 'address' },
      { name: 'value', type: 'uint256' },
    ],
    outputs: [{ name: '', type: 'bool' }],
  },
] as const;

export interface TokenTransfer {
  from: Address;
  token: Address;
  recipient: Address;
  units: bigint;
}

/** The one wallet request of a transfer: no value, no gas, no chain id. */
export function transferTransaction({ from, token, recipient, units }: TokenTransfer): { from: Address; to: Address; data: Hex } {
  if (!isAddress(token)) throw new InvalidAddressError({ address: token });
  const data = encodeFunctionData({ abi: erc20TransferAbi, functionName: 'transfer', args: [recipient, units] });
  return { from, to: token, data };
}

export type WalletRequest = (args: { method: string; params: unknown[] }) => Promise<unknown>;

/**
 * Asks the wallet once to send the transfer; resolves with the transaction hash. A failure is
 * wrapped as the kit wraps a failed contract write, whose message failureText reads: a refusal,
 * too little balance, or else the generic payment text (never the wallet's raw answer).
 */
export async function sendTokenTransfer(request: WalletRequest, transfer: TokenTransfer): Promise<Hex> {
  try {
    return (await request({ method: 'eth_sendTransaction', params: [transferTransaction(transfer)] })) as Hex;
  } catch (error) {
    throw getContractError(error as Error, {
      abi: erc20TransferAbi,
      address: transfer.token,
      args: [transfer.recipient, transfer.units],
      functionName: 'transfer',
      sender: transfer.from,
    });
  }
}
