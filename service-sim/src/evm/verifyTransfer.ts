// Reads a reported transaction from a chain and decides whether it is the expected payment.
import {
  createPublicClient,
  decodeEventLog,
  http,
  parseAbiItem,
  parseUnits,
  TransactionReceiptNotFoundError,
  type Hex,
  type PublicClient,
} from 'viem';
import { localViemChain } from './localChain.js';

const TRANSFER_EVENT = parseAbiItem('event Transfer(address indexed from, address indexed to, uint256 value)');

export interface ExpectedTransfer {
  txHash: string;
  /** Whole tokens as a decimal text, e.g. "12.5". */
  amount: string;
  decimals: number;
  from: string;
  to: string;
  token: string;
  confirmations: number;
}

export type TransferCheck = { outcome: 'confirmed' } | { outcome: 'rejected'; reason: string } | { outcome: 'waiting'; reason: string };

export function chainClient(chainId: number, rpcUrl: string): PublicClient {
  // No batching or caching: the verdict must come from what the node says now.
  return createPublicClient({ chain: localViemChain(chainId, rpcUrl), transport: http(rpcUrl, { retryCount: 0 }), cacheTime: 0 }) as PublicClient;
}

const same = (a: string, b: string) => a.toLowerCase() === b.toLowerCase();

/** One look at the chain: confirmed, rejected for good, or not decided yet (not mined, too few confirmations). */
export async function checkTransfer(client: PublicClient, expected: ExpectedTransfer): Promise<TransferCheck> {
  let receipt;
  try {
    receipt = await client.getTransactionReceipt({ hash: expected.txHash as Hex });
  } catch (error) {
    if (error instanceof TransactionReceiptNotFoundError) return { outcome: 'waiting', reason: 'transaction not mined yet' };
    throw error;
  }
  if (receipt.status !== 'success') return { outcome: 'rejected', reason: 'transaction failed' };
  // cacheTime 0: viem otherwise serves a block number up to 4 s old and under-counts confirmations.
  const head = await client.getBlockNumber({ cacheTime: 0 });
  const confirmations = Number(head - receipt.blockNumber) + 1;
  if (confirmations < expected.confirmations) return { outcome: 'waiting', reason: `${confirmations} of ${expected.confirmations} confirmations` };

  let units: bigint;
  try {
    units = parseUnits(expected.amount, expected.decimals);
  } catch {
    return { outcome: 'rejected', reason: 'expected amount is not a decimal number' };
  }
  const transfers = receipt.logs.flatMap((log) => {
    try {
      const decoded = decodeEventLog({ abi: [TRANSFER_EVENT], data: log.data, topics: log.topics });
      return [{ emitter: log.address, ...decoded.args }];
    } catch {
      return [];
    }
  });
  if (!transfers.length) return { outcome: 'rejected', reason: 'no token transfer in the transaction' };
  const match = transfers.find((t) => same(t.emitter, expected.token) && same(t.from, expected.from) && same(t.to, expected.to) && t.value === units);
  if (match) return { outcome: 'confirmed' };
  // Name the first difference of the closest transfer, for the log and the control API.
  const t = transfers[0];
  const reason = !same(t.emitter, expected.token)
    ? 'transfer of another token'
    : !same(t.from, expected.from)
      ? 'transfer from another wallet than the authorized one'
      : !same(t.to, expected.to)
        ? 'transfer to another recipient'
        : `transfer of ${t.value} units instead of ${units}`;
  return { outcome: 'rejected', reason };
}
