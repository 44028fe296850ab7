// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { useState } from 'react';
import { AuthMessage } from './AuthMessage';
import { PasswordInput } from '../shell/widgets/PasswordInput';
import { failureText } from '../shell/errors/failureText';

afterEach(cleanup);

function ControlledPassword({ disabled = false, onChange = vi.fn() }: { disabled?: boolean; onChange?: (v: string) => void }) {
  const [value, setValue] = useState('');
  return (
    <PasswordInput
      value={value}
      disabled={disabled}
      onChange={(next) => {
        setValue(next);
        onChange(next);
      }}
    />
  );
}

describe('PasswordInput', () => {
  it('starts hidden, toggles between hidden and shown, and reports the typed text', async () => {
    const onChange = vi.fn();
    render(<ControlledPassword onChange={onChange} />);
    const user = userEvent.setup({ delay: null });
    const field = screen.getByPlaceholderText('Password');
    expect(field).toHaveAttribute('type', 'password');
    await user.type(field, 'ab');
    expect(onChange).toHaveBeenLastCalledWith('ab');
    await user.click(screen.getByRole('button', { name: 'Show password' }));
    expect(field).toHaveAttribute('type', 'text');
    await user.click(screen.getByRole('button', { name: 'Hide password' }));
    expect(field).toHaveAttribute('type', 'password');
  });

  it('disables the toggle with the field', () => {
    render(<ControlledPassword disabled />);
    expect(screen.getByPlaceholderText('Password')).toBeDisabled();
    expect(screen.getByRole('button', { name: 'Show password' })).toBeDisabled();
  });
});

describe('AuthMessage and the account pages’ failure text', () => {
  it.each([
    ['success', 'auth-message-success'],
    ['error', 'auth-message-error'],
    ['warning', 'auth-message-error'],
  ])('type %s is styled %s', (type, className) => {
    render(<AuthMessage type={type}>Text</AuthMessage>);
    expect(screen.getByText('Text')).toHaveClass(className);
  });

  it.each([
    [new Error('Shown as is.'), 'Shown as is.'],
    ['a thrown text', 'Request failed.'],
    [{ message: 'not an error object' }, 'Request failed.'],
    [undefined, 'Request failed.'],
  ])('reads %j as %j', (error, text) => {
    expect(failureText(error, 'Request failed.')).toBe(text);
  });
});
