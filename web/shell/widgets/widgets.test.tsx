// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { cleanup, render, screen } from '@testing-library/react';
import userEvent from '@testing-library/user-event';
import { ApiError } from '../../client/ApiError';
import { ErrorNotice } from './ErrorNotice';
import { ListRow } from './ListRow';
import { NoticeDialog } from './NoticeDialog';
import { StatusPill } from './StatusPill';
import { ToggleRow } from './ToggleRow';

afterEach(cleanup);

describe('ErrorNotice', () => {
  it('turns an expired-session message into a sign-in link', () => {
    render(<ErrorNotice error={new ApiError(401, 'Your session has expired. Please log in again.')} />);
    expect(screen.getByRole('alert')).toHaveTextContent('Your session has expired. Please log in again.');
    expect(screen.getByRole('link', { name: 'Please log in again.' })).toHaveAttribute('href', '/login');
  });

  it('shows other failures through failureText', () => {
    render(<ErrorNotice error={new Error('User rejected the request.')} />);
    expect(screen.getByRole('alert')).toHaveTextContent('Payment was cancelled. No funds were sent.');
    expect(screen.queryByRole('link')).not.toBeInTheDocument();
  });

  it('offers Try again only when given a retry, and never beside the sign-in link', async () => {
    const onRetry = vi.fn();
    const { rerender } = render(<ErrorNotice error={new ApiError(0, "Ravelbloom can't be reached. Check your connection and try again.")} onRetry={onRetry} />);
    await userEvent.click(screen.getByRole('button', { name: 'Try again' }));
    expect(onRetry).toHaveBeenCalledTimes(1);
    rerender(<ErrorNotice error={new ApiError(500, 'Something went wrong. Please try again later.')} />);
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
    rerender(<ErrorNotice error={new ApiError(401, 'Your session has expired. Please log in again.')} onRetry={onRetry} />);
    expect(screen.queryByRole('button')).not.toBeInTheDocument();
  });
});

describe('StatusPill', () => {
  it.each([
    ['paid', 'Paid', true],
    ['QUALIFIED', 'Qualified', true],
    ['pending_withdrawal', 'Pending Withdrawal', false],
    ['', 'Pending', false],
  ])('%j reads %j (highlighted: %s)', (value, label, highlighted) => {
    render(<StatusPill value={value} />);
    const pill = screen.getByText(label);
    expect(pill.classList.contains('status-pill--primary')).toBe(highlighted);
  });
});

describe('ToggleRow', () => {
  it('reports the flipped value and ignores clicks while disabled', async () => {
    const onChange = vi.fn();
    const { rerender } = render(<ToggleRow label="Email notifications" checked={false} onChange={onChange} />);
    await userEvent.click(screen.getByRole('switch', { name: 'Email notifications' }));
    expect(onChange).toHaveBeenCalledWith(true);
    rerender(<ToggleRow label="Email notifications" checked onChange={onChange} disabled />);
    await userEvent.click(screen.getByRole('switch'));
    expect(onChange).toHaveBeenCalledTimes(1);
  });
});

describe('ListRow', () => {
  it('shows a right value of 0 but nothing when none is given', () => {
    const { rerender } = render(<ListRow title="Boost" right={0} />);
    expect(screen.getByText('0')).toBeInTheDocument();
    rerender(<ListRow title="Boost" />);
    expect(screen.queryByText('0')).not.toBeInTheDocument();
  });
});

describe('NoticeDialog', () => {
  it('offers the action only when both its label and tab are set', async () => {
    const onClose = vi.fn();
    const onNavigate = vi.fn();
    const notice = { tone: 'success', title: 'Done', message: 'Package active.', actionLabel: 'Open Tap', actionTab: 'tap' };
    const { rerender } = render(<NoticeDialog notice={notice} onClose={onClose} onNavigate={onNavigate} />);
    await userEvent.click(screen.getByRole('button', { name: 'Open Tap' }));
    expect(onNavigate).toHaveBeenCalledWith('tap');
    await userEvent.click(screen.getByRole('button', { name: 'Close notice' }));
    await userEvent.click(screen.getByRole('button', { name: 'Close' }));
    expect(onClose).toHaveBeenCalledTimes(2);
    rerender(<NoticeDialog notice={{ ...notice, actionTab: undefined }} onClose={onClose} onNavigate={onNavigate} />);
    expect(screen.queryByRole('button', { name: 'Open Tap' })).not.toBeInTheDocument();
  });
});
