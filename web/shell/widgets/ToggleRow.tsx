export function ToggleRow({
  label,
  checked,
  onChange,
  disabled = false,
}: {
  label: string;
  checked: boolean;
  onChange(next: boolean): void;
  disabled?: boolean;
}) {
  return (
    <button
      type="button"
      className="toggle-row"
      role="switch"
      aria-checked={checked}
      disabled={disabled}
      onClick={() => {
        if (!disabled) onChange(!checked);
      }}
    >
      <span>{label}</span>
      <span className={checked ? 'toggle-row__switch toggle-row__switch--on' : 'toggle-row__switch'} aria-hidden>
        <span className="toggle-row__knob" />
      </span>
    </button>
  );
}
