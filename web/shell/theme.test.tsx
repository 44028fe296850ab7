// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it } from 'vitest';
import { act, cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { applyTheme, ThemeProvider, useTheme } from './theme';

function Toggle() {
  const { resolvedTheme, setTheme } = useTheme();
  return (
    <button type="button" onClick={() => setTheme(resolvedTheme === 'dark' ? 'light' : 'dark')}>
      {resolvedTheme}
    </button>
  );
}

beforeEach(() => {
  window.localStorage.clear();
  document.documentElement.className = '';
});

afterEach(cleanup);

describe('theme', () => {
  it('starts dark without a stored choice, whatever the system prefers', () => {
    render(
      <ThemeProvider>
        <Toggle />
      </ThemeProvider>,
    );
    expect(document.documentElement.classList.contains('dark')).toBe(true);
    expect(screen.getByRole('button')).toHaveTextContent('dark');
  });

  it('starts from the stored choice and keeps a new one under "theme"', async () => {
    window.localStorage.setItem('theme', 'light');
    render(
      <ThemeProvider>
        <Toggle />
      </ThemeProvider>,
    );
    const root = document.documentElement;
    expect(root.classList.contains('light')).toBe(true);
    await userEvent.click(screen.getByRole('button'));
    expect(root.classList.contains('dark')).toBe(true);
    expect(root.classList.contains('light')).toBe(false);
    expect(window.localStorage.getItem('theme')).toBe('dark');
  });

  it('turns transitions off for the switch and back on at the next frame', async () => {
    const root = document.documentElement;
    applyTheme('light');
    expect(root.classList.contains('theme-switching')).toBe(true);
    await act(() => new Promise((resolve) => requestAnimationFrame(() => resolve(undefined))));
    expect(root.classList.contains('theme-switching')).toBe(false);
  });

  it('ignores a stored value that is not a theme', () => {
    window.localStorage.setItem('theme', 'system');
    render(
      <ThemeProvider>
        <Toggle />
      </ThemeProvider>,
    );
    expect(document.documentElement.classList.contains('dark')).toBe(true);
  });
});
