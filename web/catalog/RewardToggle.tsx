// The small switch on every reward tile: one flag for the whole screen.
export function RewardToggle({ onToggle }: { onToggle(): void }) {
  return (
    <button type="button" className="catalog-reward-toggle" aria-label="Toggle reward display" onClick={onToggle}>
      ⇄
    </button>
  );
}
