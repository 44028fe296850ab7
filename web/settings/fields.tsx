// Small form parts of the settings screen: labels with the required mark, the code field and
// the copy field.
import { useId, useState, type ReactNode } from 'react';
import { Check, Copy } from 'lucide-react';
import { codeDigits } from './securityForm';

export function FieldLabel({ htmlFor, children, required = false }: { htmlFor: string; children: ReactNode; required?: boolean }) {
  return (
    <label className="settings-label" htmlFor={htmlFor}>
      {children}
      {required && (
        <span className="settings-required" aria-hidden="true">
          {' '}*
        </span>
      )}
    </label>
  );
}

// No maxLength: a pasted "123 456" must keep all six digits; codeDigits cuts at six.
export function CodeField({ label, value, onChange, disabled, required = false }: { label: string; value: string; onChange(next: string): void; disabled: boolean; required?: boolean }) {
  const id = useId();
  return (
    <div className="settings-field">
      <FieldLabel htmlFor={id} required={required}>
        {label}
      </FieldLabel>
      <input
        id={id}
        className="text-input settings-code"
        inputMode="numeric"
        autoComplete="one-time-code"
        placeholder="------"
        value={value}
        disabled={disabled}
        aria-required={required || undefined}
        onChange={(event) => onChange(codeDigits(event.target.value))}
      />
    </div>
  );
}

/** A value with its label and a button that puts the value on the clipboard, where there is one. */
export function CopyField({ label, value }: { label: string; value: string }) {
  const [copied, setCopied] = useState(false);
  const canCopy = typeof navigator !== 'undefined' && typeof navigator.clipboard?.writeText === 'function';
  const copy = async () => {
    if (!canCopy) return;
    try {
      await navigator.clipboard.writeText(value);
      setCopied(true);
    } catch {
      // A refused clipboard leaves the value on screen to copy by hand.
    }
  };
  return (
    <div className="copy-field">
      <div className="copy-field__text">
        <span className="copy-field__label">{label}</span>
        <span className="copy-field__value">{value}</span>
      </div>
      <button type="button" className="icon-button copy-field__button" aria-label={`Copy ${label}`} onClick={copy}>
        {copied ? <Check size={16} aria-hidden /> : <Copy size={16} aria-hidden />}
      </button>
    </div>
  );
}
