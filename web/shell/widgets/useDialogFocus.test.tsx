// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, fireEvent, render, screen } from '@testing-library/react';
import { useRef } from 'react';
import { useDialogFocus } from './useDialogFocus';

afterEach(cleanup);

function Dialog({ onEscape = () => {}, controls = ['One', 'Two', 'Three'], autoFocusLast = false }: { onEscape?: () => void; controls?: string[]; autoFocusLast?: boolean }) {
  const ref = useRef<HTMLDivElement>(null);
  useDialogFocus(ref, onEscape);
  return (
    <div ref={ref} role="dialog" aria-label="Trap" tabIndex={-1}>
      {controls.map((name, index) => (
        <button key={name} type="button" autoFocus={autoFocusLast && index === controls.length - 1}>
          {name}
        </button>
      ))}
      <button type="button" disabled>
        Off
      </button>
    </div>
  );
}

function Page({ open, inner = false, onEscape }: { open: boolean; inner?: boolean; onEscape?: () => void }) {
  return (
    <>
      <button type="button">Opener</button>
      {open && <Dialog onEscape={onEscape} />}
      {open && inner && <Dialog controls={['Inner']} />}
    </>
  );
}

const focused = () => {
  const active = document.activeElement as HTMLElement | null;
  return active?.getAttribute('role') ?? active?.textContent;
};

describe('useDialogFocus', () => {
  it.each([
    { name: 'Tab on the last control wraps to the first', from: 'Three', shiftKey: false, to: 'One', prevented: true },
    { name: 'Shift+Tab on the first control wraps to the last', from: 'One', shiftKey: true, to: 'Three', prevented: true },
    { name: 'Tab inside the dialog is left to the browser', from: 'One', shiftKey: false, to: 'One', prevented: false },
    { name: 'Shift+Tab inside the dialog is left to the browser', from: 'Three', shiftKey: true, to: 'Three', prevented: false },
    { name: 'Tab from the dialog itself goes to the first control', from: 'dialog', shiftKey: false, to: 'One', prevented: true },
    { name: 'Shift+Tab from the dialog itself goes to the last control', from: 'dialog', shiftKey: true, to: 'Three', prevented: true },
  ])('$name', ({ from, shiftKey, to, prevented }) => {
    render(<Dialog />);
    const dialog = screen.getByRole('dialog');
    (from === 'dialog' ? dialog : screen.getByRole('button', { name: from })).focus();
    const allowed = fireEvent.keyDown(document.activeElement as HTMLElement, { key: 'Tab', shiftKey });
    expect(allowed).toBe(!prevented);
    expect(focused()).toBe(to);
  });

  it.each([
    { name: 'the first enabled control', props: {}, expected: 'One' },
    { name: 'a control that focused itself', props: { autoFocusLast: true }, expected: 'Three' },
    { name: 'the dialog when it has no control', props: { controls: [] }, expected: 'dialog' },
  ])('takes the focus on opening: $name', ({ props, expected }) => {
    render(<Dialog {...props} />);
    expect(focused()).toBe(expected);
  });

  it('keeps Tab on the dialog when it has no control', () => {
    render(<Dialog controls={[]} />);
    expect(fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Tab' })).toBe(false);
    expect(focused()).toBe('dialog');
  });

  it('closes on Escape without letting the key reach the page', () => {
    const onEscape = vi.fn();
    const onPageKey = vi.fn();
    document.addEventListener('keydown', onPageKey);
    render(<Dialog onEscape={onEscape} />);
    fireEvent.keyDown(screen.getByRole('button', { name: 'Two' }), { key: 'Escape' });
    document.removeEventListener('keydown', onPageKey);
    expect(onEscape).toHaveBeenCalledTimes(1);
    expect(onPageKey).not.toHaveBeenCalled();
  });

  it('calls the latest Escape handler after a re-render', () => {
    const first = vi.fn();
    const second = vi.fn();
    const view = render(<Dialog onEscape={first} />);
    view.rerender(<Dialog onEscape={second} />);
    fireEvent.keyDown(screen.getByRole('dialog'), { key: 'Escape' });
    expect(first).not.toHaveBeenCalled();
    expect(second).toHaveBeenCalledTimes(1);
  });

  it('returns the focus to the opener on closing', () => {
    const view = render(<Page open={false} />);
    screen.getByRole('button', { name: 'Opener' }).focus();
    view.rerender(<Page open />);
    expect(focused()).toBe('One');
    view.rerender(<Page open={false} />);
    expect(focused()).toBe('Opener');
  });

  it('brings back focus that leaves by other means, to the innermost dialog only', () => {
    render(<Page open inner />);
    expect(focused()).toBe('Inner');
    screen.getByRole('button', { name: 'Opener' }).focus();
    expect(focused()).toBe('Inner');
  });
});
