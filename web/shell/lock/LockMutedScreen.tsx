import './lock.css';

/** A full-screen muted line, shown while the lock reads its settings. */
export function LockMutedScreen({ text }: { text: string }) {
  return (
    <div className="rvb-lock-fullscreen">
      <p className="rvb-lock-muted">{text}</p>
    </div>
  );
}
