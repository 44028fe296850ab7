// The one identity confirmation that may be open at a time. A second request is
// refused rather than queued, so two screens can never share one password entry.

export const CONFIRMATION_IN_PROGRESS = 'An identity confirmation is already in progress.';
export const CONFIRMATION_CANCELLED = 'Identity confirmation was cancelled.';
export const CONFIRMATION_INTERRUPTED_BY_LOCK = 'Identity confirmation was interrupted by App Lock.';
export const CONFIRMATION_INTERRUPTED = 'Identity confirmation was interrupted.';

interface Handles {
  resolve: () => void;
  reject: (error: Error) => void;
}

export class PendingConfirmation {
  private handles: Handles | null = null;

  get pending(): boolean {
    return this.handles !== null;
  }

  /** Opens the confirmation; rejects at once when one is already open. */
  open(): Promise<void> {
    if (this.handles) return Promise.reject(new Error(CONFIRMATION_IN_PROGRESS));
    return new Promise<void>((resolve, reject) => {
      this.handles = { resolve, reject };
    });
  }

  succeed(): void {
    const handles = this.take();
    handles?.resolve();
  }

  fail(message: string): void {
    const handles = this.take();
    handles?.reject(new Error(message));
  }

  private take(): Handles | null {
    const handles = this.handles;
    this.handles = null;
    return handles;
  }
}
