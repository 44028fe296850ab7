// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { act, cleanup, fireEvent, screen, within } from '@testing-library/react';
import { TapScreen, type TapScreenProps } from './TapScreen';
import { EFFECTS_SWITCH_KEY } from './tapEffects';
import { recordCanvases, renderEarningScreen } from './testing';

afterEach(cleanup);

const freeDashboard = (remaining = '480', isEnabled: boolean | undefined = true) => ({
  freeMode: { isEnabled, dailyHits: '500', remainingDailyHits: remaining },
  premium: { remainingDailyHits: '0', remainingTotalHits: '0', activePackage: undefined },
  activeBoosts: [],
});

function props(over: Partial<TapScreenProps> = {}): TapScreenProps {
  return {
    dashboard: freeDashboard(),
    earningMode: 'free',
    localTaps: 0,
    activeFingerCount: 1,
    activeMultiplier: 1,
    tapSessionReady: true,
    tapPending: false,
    sessionError: null,
    onRetrySession: vi.fn(),
    onTap: vi.fn(),
    onSwitchMode: vi.fn(),
    onUpgrade: vi.fn(),
    ...over,
  };
}

const tapButton = () => screen.getByTestId('tap-button');
const pointerDown = (init: Record<string, unknown> = {}) =>
  fireEvent.pointerDown(tapButton(), { isPrimary: true, pointerType: 'mouse', clientX: 10, clientY: 10, ...init });
/** Lets the effects' animation-frame loop draw one frame. */
const nextFrame = () => act(() => vi.advanceTimersByTime(20));

describe('TapScreen', () => {
  let canvases: ReturnType<typeof recordCanvases>;
  beforeEach(() => {
    vi.useFakeTimers();
    canvases = recordCanvases();
  });
  afterEach(() => {
    canvases.restore();
    vi.useRealTimers();
    sessionStorage.clear();
  });

  it('taps with the primary pointer only and draws the burst and the combo', () => {
    const p = props({ activeFingerCount: 2 });
    renderEarningScreen(<TapScreen {...p} />);
    expect(within(tapButton()).getByText('TAP TO EARN')).toBeInTheDocument();
    expect(screen.getByTestId('tap-remaining')).toHaveTextContent('480');
    pointerDown({ isPrimary: false, pointerType: 'touch' });
    expect(p.onTap).not.toHaveBeenCalled();
    pointerDown();
    expect(p.onTap).toHaveBeenCalledWith(2);
    nextFrame();
    expect(canvases.texts()).toEqual(['+2']);
    pointerDown();
    pointerDown();
    nextFrame();
    expect(canvases.texts()).toContain('x3 COMBO');
    fireEvent.keyDown(tapButton(), { key: 'Enter' });
    fireEvent.click(tapButton());
    expect(p.onTap).toHaveBeenCalledTimes(3);
  });

  it('draws the effects on one hidden canvas: presses add or change no element', () => {
    renderEarningScreen(<TapScreen {...props()} />);
    const button = tapButton();
    const canvas = button.querySelector('canvas');
    expect(canvas).toHaveAttribute('aria-hidden', 'true');
    const before = button.innerHTML;
    for (let i = 0; i < 5; i++) pointerDown({ clientX: 10 + i });
    nextFrame();
    // Only the counter's figure changes.
    expect(button.innerHTML.replace(/\d+/g, '#')).toBe(before.replace(/\d+/g, '#'));
    expect(canvases.of(canvas!)?.calls.some((c) => c.op === 'drawImage')).toBe(true);
  });

  it('clears the pending combo timer when the screen goes away', () => {
    const view = renderEarningScreen(<TapScreen {...props()} />);
    const others = vi.getTimerCount();
    for (let i = 0; i < 3; i++) pointerDown();
    nextFrame();
    // The combo's reset and the next frame are pending.
    expect(vi.getTimerCount()).toBe(others + 2);
    view.unmount();
    expect(vi.getTimerCount()).toBe(others);
  });

  it('shows only what is left but counts the full finger count', () => {
    const p = props({ dashboard: freeDashboard('2'), activeFingerCount: 3, activeMultiplier: 2 });
    renderEarningScreen(<TapScreen {...p} />);
    pointerDown();
    nextFrame();
    expect(canvases.texts()).toEqual(['+2']);
    expect(p.onTap).toHaveBeenCalledWith(3);
  });

  it.each([
    ['under WebDriver, with the switch set', true, 'off', false],
    ['under WebDriver, without it', true, null, true],
    ['outside WebDriver, with the switch set', false, 'off', true],
  ])('effects switch: %s', (_name, webdriver, value, drawn) => {
    Object.defineProperty(navigator, 'webdriver', { value: webdriver, configurable: true });
    try {
      if (value) sessionStorage.setItem(EFFECTS_SWITCH_KEY, value);
      const p = props();
      renderEarningScreen(<TapScreen {...p} />);
      pointerDown();
      nextFrame();
      expect(p.onTap).toHaveBeenCalledWith(1);
      expect(tapButton().querySelector('canvas') !== null).toBe(drawn);
      expect(canvases.texts()).toEqual(drawn ? ['+1'] : []);
    } finally {
      delete (navigator as { webdriver?: boolean }).webdriver;
    }
  });

  it("shows a press's new count in the pointer-down itself, and the engine's count once it renders", () => {
    const p = props({ activeFingerCount: 2, activeMultiplier: 3 });
    const view = renderEarningScreen(<TapScreen {...p} />);
    const counter = screen.getByTestId('tap-remaining');
    pointerDown();
    expect(counter).toHaveTextContent('474');
    view.rerender(<TapScreen {...p} localTaps={2} />);
    expect(counter).toHaveTextContent('474');
    // The engine's figure wins where it differs.
    view.rerender(<TapScreen {...p} localTaps={4} />);
    expect(counter).toHaveTextContent('468');
    pointerDown({ isPrimary: false, pointerType: 'touch' });
    expect(counter).toHaveTextContent('468');
  });

  it('caps the pending figure at the available count and says when taps are being sent', () => {
    const p = props({ dashboard: freeDashboard('5'), localTaps: 9 });
    const view = renderEarningScreen(<TapScreen {...p} />);
    expect(screen.getByTestId('tap-pending')).toHaveTextContent('+5 pending');
    expect(within(tapButton()).getByText('NO ENERGY')).toBeInTheDocument();
    view.rerender(<TapScreen {...p} tapPending />);
    expect(screen.getByTestId('tap-pending')).toHaveTextContent('Submitting taps...');
  });

  it.each([
    ['airdrop off', { dashboard: freeDashboard('480', false), tapSessionReady: false }, false, 'AIRDROP INACTIVE', 'Airdrop is not active currently.'],
    ['frozen account', {}, true, 'ACCOUNT FROZEN', 'Earning is unavailable while your account is frozen.'],
    [
      'premium package used up',
      {
        earningMode: 'premium' as const,
        tapSessionReady: false,
        dashboard: { freeMode: { isEnabled: true }, premium: { remainingDailyHits: '0', remainingTotalHits: '0', activePackage: { id: 'p', nameSnapshot: 'Gold', dailyAllowedHitsSnapshot: '100' } } },
      },
      false,
      'PACKAGE TAPS COMPLETED',
      null,
    ],
  ])('%s: disabled with its status word', (_name, over, frozen, word, note) => {
    renderEarningScreen(<TapScreen {...props(over)} />, { frozen });
    expect(tapButton()).toBeDisabled();
    expect(within(tapButton()).getByText(word)).toBeInTheDocument();
    if (note) expect(screen.getByText(note)).toBeInTheDocument();
  });

  it('disables the mode and package buttons while frozen', () => {
    renderEarningScreen(<TapScreen {...props()} />, { frozen: true });
    const mode = screen.getByRole('button', { name: /Free Mode · Switch to Premium/ });
    expect(mode).toBeDisabled();
    expect(mode).toHaveAttribute('title', 'Account frozen: earning and package changes are unavailable.');
    const packages = screen.getByRole('button', { name: 'Account Frozen' });
    expect(packages).toBeDisabled();
    expect(packages).toHaveAttribute('title', 'Account frozen: package changes are unavailable.');
  });

  it('switches mode with a package and sends free users without one to the packages', () => {
    const p = props();
    const view = renderEarningScreen(<TapScreen {...p} />);
    fireEvent.click(screen.getByRole('button', { name: /Free Mode · Switch to Premium/ }));
    expect(p.onUpgrade).toHaveBeenCalledTimes(1);
    expect(p.onSwitchMode).not.toHaveBeenCalled();
    const withPackage = { ...freeDashboard(), premium: { remainingDailyHits: '10', remainingTotalHits: '10', activePackage: { id: 'p', nameSnapshot: 'Gold' } } };
    view.rerender(<TapScreen {...p} dashboard={withPackage} />);
    fireEvent.click(screen.getByRole('button', { name: /Free Mode · Switch to Premium/ }));
    expect(p.onSwitchMode).toHaveBeenCalledTimes(1);
    view.rerender(<TapScreen {...p} earningMode="premium" dashboard={freeDashboard()} />);
    fireEvent.click(screen.getByRole('button', { name: /Premium Mode · Switch to Free/ }));
    expect(p.onSwitchMode).toHaveBeenCalledTimes(2);
  });

  it('shows a failed start with Retry', () => {
    const p = props({ sessionError: 'Free mode is not active right now.', tapSessionReady: false });
    renderEarningScreen(<TapScreen {...p} />);
    expect(screen.getByRole('alert')).toHaveTextContent('Could not start your tap session: Free mode is not active right now.');
    fireEvent.click(screen.getByRole('button', { name: 'Retry' }));
    expect(p.onRetrySession).toHaveBeenCalledTimes(1);
  });

  it('fills the side column: taps left, package and the first three boosts', () => {
    const dashboard = {
      freeMode: { isEnabled: true, dailyHits: '500', remainingDailyHits: '480' },
      premium: { remainingDailyHits: '90', remainingTotalHits: '1000', activePackage: { id: 'p', nameSnapshot: 'Gold', dailyAllowedHitsSnapshot: '100' } },
      activeBoosts: [
        { id: 'b1', nameSnapshot: 'Double', category: 'multiplier', effectValueSnapshot: '2' },
        { id: 'b2', nameSnapshot: 'Three Fingers', category: 'multifinger', effectValueSnapshot: '3' },
        { id: 'b3', nameSnapshot: 'Speed', category: 'other', effectValueSnapshot: '4' },
        { id: 'b4', nameSnapshot: 'Hidden', category: 'multiplier', effectValueSnapshot: '5' },
      ],
    };
    const p = props({ dashboard, earningMode: 'premium', localTaps: 5, activeMultiplier: 2 });
    const view = renderEarningScreen(<TapScreen {...p} />);
    const tile = (label: string) => screen.getByText(label).closest('.info-tile') as HTMLElement;
    expect(tile('Free taps left')).toHaveTextContent('480 / 500');
    expect(tile('Premium taps left')).toHaveTextContent('80 / 100');
    expect(tile('Package Premium taps left')).toHaveTextContent('990');
    // The column skips renders that change nothing of it, but follows each premium press.
    view.rerender(<TapScreen {...p} localTaps={6} />);
    expect(tile('Premium taps left')).toHaveTextContent('78 / 100');
    expect(tile('Package Premium taps left')).toHaveTextContent('988');
    expect(screen.getByText('Gold')).toBeInTheDocument();
    expect(screen.getByText('2x')).toBeInTheDocument();
    expect(screen.getByText('3x taps')).toBeInTheDocument();
    expect(screen.getByText('4x taps')).toBeInTheDocument();
    expect(screen.queryByText('Hidden')).toBeNull();
  });

  it('says when there is no package and no boost', () => {
    renderEarningScreen(<TapScreen {...props()} />);
    expect(screen.getByText('No active package')).toBeInTheDocument();
    expect(screen.getByText('No active boosts.')).toBeInTheDocument();
  });
});
