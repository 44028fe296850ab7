import './gate.css';

/** A full-screen muted line, shown while a gate in front of the frame gets ready. */
export function GateMessageScreen({ text }: { text: string }) {
  return (
    <div className="rvb-gate-fullscreen">
      <p className="rvb-gate-muted">{text}</p>
    </div>
  );
}
