// Whether the service answers at all, as the client's own requests find it. One
// failed request proves little (a single dropped connection), so it only raises a
// doubt that the shell settles with a probe; a second failure in a row, with no
// answer in between, means the service can't be reached. Any answer, whatever
// its status, means it can. The browser's online flag plays no part: it can stay
// true with no route to the service, or false with a working one.

export type ConnectionState = 'online' | 'doubtful' | 'unreachable';

export class ConnectionMonitor {
  private state: ConnectionState = 'online';
  private failuresInRow = 0;
  private readonly listeners = new Set<() => void>();

  getState = (): ConnectionState => this.state;

  subscribe = (listener: () => void): (() => void) => {
    this.listeners.add(listener);
    return () => {
      this.listeners.delete(listener);
    };
  };

  /** The service answered (any status). */
  noteAnswer(): void {
    this.failuresInRow = 0;
    this.set('online');
  }

  /** A request got no answer: no connection, refused, cut off or timed out. */
  noteFailure(): void {
    this.failuresInRow += 1;
    this.set(this.failuresInRow >= 2 ? 'unreachable' : 'doubtful');
  }

  private set(next: ConnectionState): void {
    if (next === this.state) return;
    this.state = next;
    for (const listener of [...this.listeners]) listener();
  }
}
