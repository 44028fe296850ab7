// The stand-in's clock: real time plus an offset that tests and the demo can move.
export class SimClock {
  private offsetMs = 0;

  now(): number {
    return Date.now() + this.offsetMs;
  }

  iso(offsetFromNowMs = 0): string {
    return new Date(this.now() + offsetFromNowMs).toISOString();
  }

  advance(ms: number) {
    this.offsetMs += ms;
  }

  set(epochMs: number) {
    this.offsetMs = epochMs - Date.now();
  }

  reset() {
    this.offsetMs = 0;
  }

  /** The UTC calendar day, used for daily allowances. */
  day(at = this.now()): string {
    return new Date(at).toISOString().slice(0, 10);
  }
}
