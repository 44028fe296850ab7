import { afterEach, describe, expect, it } from 'vitest';
import { MutationObserver, onlineManager } from '@tanstack/react-query';
import { createAppQueryClient } from './queryClient';

afterEach(() => onlineManager.setOnline(true));

describe('app query client while the browser reports no network', () => {
  it('still sends queries and mutations, and a failed one ends in its error instead of pausing', async () => {
    onlineManager.setOnline(false);
    const client = createAppQueryClient();
    const sent: string[] = [];

    await expect(
      client.fetchQuery({ queryKey: ['web-probe'], queryFn: async () => (sent.push('query'), 'answer') }),
    ).resolves.toBe('answer');

    const refused = new Error('Unable to reach the service.');
    const mutation = new MutationObserver(client, {
      mutationFn: async () => {
        sent.push('mutation');
        throw refused;
      },
    });
    await expect(mutation.mutate()).rejects.toBe(refused);
    expect(mutation.getCurrentResult()).toMatchObject({ status: 'error', error: refused, isPaused: false });
    expect(sent).toEqual(['query', 'mutation']);
    client.clear();
  });
});
