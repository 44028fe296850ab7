// @vitest-environment jsdom
import { afterEach, beforeEach, describe, expect, it, vi } from 'vitest';
import { makeEffect, MAX_EFFECTS } from './tapEffects';
import { EFFECTS_MARGIN, TapEffectsPainter, type PainterClock } from './tapEffectsPainter';
import { recordCanvases } from './testing';

/** A clock whose frames run only when the test says so. */
function manualClock() {
  let time = 0;
  let next = 1;
  const frames = new Map<number, () => void>();
  const clock: PainterClock = {
    now: () => time,
    requestFrame: (run) => {
      frames.set(next, run);
      return next++;
    },
    cancelFrame: (id) => frames.delete(id),
  };
  return {
    clock,
    pending: () => frames.size,
    /** Moves the clock on and runs the frames that were asked for. */
    frame(ms = 16) {
      time += ms;
      const due = [...frames.values()];
      frames.clear();
      for (const run of due) run();
    },
  };
}

const BOX = { width: 320, height: 320 };
const effect = (x = 160, y = 160) => makeEffect({ x, y }, 2n, 0, () => 0.5);

describe('TapEffectsPainter', () => {
  let canvases: ReturnType<typeof recordCanvases>;
  let canvas: HTMLCanvasElement;
  beforeEach(() => {
    vi.useFakeTimers();
    canvases = recordCanvases();
    canvas = document.createElement('canvas');
  });
  afterEach(() => {
    canvases.restore();
    vi.useRealTimers();
  });
  const calls = () => canvases.of(canvas)?.calls ?? [];
  const drawnSince = (from: number, op: string) => calls().slice(from).filter((c) => c.op === op);

  it('draws a press in the next frame, keeps drawing while it moves, and stops once it is over', () => {
    const { clock, frame, pending } = manualClock();
    const painter = new TapEffectsPainter(canvas, clock);
    painter.press(effect(), '+2', 'COMBO', BOX);
    // The press itself draws nothing; the canvas covers the button and its margin.
    expect(calls()).toHaveLength(0);
    expect([canvas.width, canvas.height]).toEqual([320 + 2 * EFFECTS_MARGIN, 320 + 2 * EFFECTS_MARGIN]);
    expect(pending()).toBe(1);

    frame();
    // The pulse's ring, one path for the eight particles, and the ripple and the "+2" label from their sprites.
    expect(drawnSince(0, 'arc')).toHaveLength(1 + 8);
    expect(drawnSince(0, 'stroke')).toHaveLength(1);
    expect(drawnSince(0, 'fill')).toHaveLength(1);
    expect(drawnSince(0, 'drawImage')).toHaveLength(2);
    expect(canvases.texts()).toEqual(['+2']);

    let frames = 1;
    while (pending() > 0 && frames < 100) {
      frame();
      frames += 1;
    }
    // A frame every 16 ms while the floating value rises (850 ms); the first one after that clears it.
    expect(frames).toBe(Math.ceil(850 / 16));
    const last = calls().length;
    frame(1000);
    expect(calls()).toHaveLength(last);
    painter.dispose();
  });

  it.each([
    ['60 Hz', 1000 / 60, 60],
    ['120 Hz', 1000 / 120, 60],
    ['78 Hz', 1000 / 78, 60],
    ['30 Hz', 1000 / 30, 30],
  ])('draws at most 60 frames a second on a %s display', (_name, interval, most) => {
    const { clock, frame } = manualClock();
    const painter = new TapEffectsPainter(canvas, clock);
    let drawnFrames = 0;
    // Half a second of steady tapping (a press every 50 ms).
    for (let t = 0; t < 500; t += interval) {
      if (Math.floor(t / 50) !== Math.floor((t - interval) / 50)) painter.press(effect(), '+2', 'COMBO', BOX);
      const before = calls().length;
      frame(interval);
      if (calls().length > before) drawnFrames += 1;
    }
    // Half a second: about half of `most`, give or take a frame at the ends.
    expect(drawnFrames).toBeLessThanOrEqual(most / 2 + 2);
    expect(drawnFrames).toBeGreaterThanOrEqual(most / 2 - 2);
    painter.dispose();
  });

  it('clears only what the previous frame drew', () => {
    const { clock, frame } = manualClock();
    const painter = new TapEffectsPainter(canvas, clock);
    // Far from the pulse's ring: after 330 ms only the burst is drawn.
    painter.press(effect(40, 200), '+2', 'COMBO', BOX);
    frame(340);
    const from = calls().length;
    frame();
    const [clear] = drawnSince(from, 'clearRect');
    const [x, y, w, h] = clear.args as number[];
    const cx = EFFECTS_MARGIN + 40;
    const cy = EFFECTS_MARGIN + 200;
    // Around the burst (its particles are 40 px out by now, its value some 30 px above it), not the whole canvas.
    expect(x).toBeLessThan(cx - 35);
    expect(x + w).toBeGreaterThan(cx + 35);
    expect(y).toBeLessThan(cy - 40);
    expect(y + h).toBeGreaterThan(cy + 35);
    expect(w * h).toBeLessThan(0.25 * canvas.width * canvas.height);
    painter.dispose();
  });

  it('does the same work for a press however many bursts are in flight', () => {
    const { clock, frame } = manualClock();
    const painter = new TapEffectsPainter(canvas, clock);
    for (let i = 0; i < MAX_EFFECTS; i++) painter.press(effect(100 + i, 160), '+2', 'COMBO', BOX);
    frame();
    const from = calls().length;
    painter.press(effect(), '+2', 'COMBO', BOX);
    expect(calls()).toHaveLength(from);
    expect(painter.state.bursts).toHaveLength(MAX_EFFECTS);
    painter.dispose();
  });

  it('shows the combo badge from the third press and takes it away 900 ms after the last', () => {
    const { clock, frame, pending } = manualClock();
    const painter = new TapEffectsPainter(canvas, clock);
    for (let i = 0; i < 3; i++) painter.press(effect(), '+2', 'COMBO', BOX);
    frame();
    expect(canvases.texts()).toContain('x3 COMBO');
    // Let everything finish: the still badge stays drawn without more frames.
    for (let i = 0; i < 60; i++) frame();
    expect(pending()).toBe(0);
    vi.advanceTimersByTime(899);
    expect(painter.state.combo).toBe(3);
    vi.advanceTimersByTime(1);
    expect(painter.state.combo).toBe(0);
    expect(pending()).toBe(1);
    const from = calls().length;
    frame();
    expect(drawnSince(from, 'clearRect')).toHaveLength(1);
    expect(drawnSince(from, 'drawImage')).toHaveLength(0);
    painter.dispose();
  });

  it('drops its frame and the combo timer when disposed', () => {
    const { clock, pending } = manualClock();
    const painter = new TapEffectsPainter(canvas, clock);
    for (let i = 0; i < 3; i++) painter.press(effect(), '+2', 'COMBO', BOX);
    painter.dispose();
    expect(pending()).toBe(0);
    vi.advanceTimersByTime(1000);
    expect(painter.state.combo).toBe(3);
    expect(pending()).toBe(0);
  });
});
