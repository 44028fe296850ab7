import { describe, expect, it } from 'vitest';
import {
  comboText,
  dropSpentBursts,
  easeOut,
  effectPosition,
  effectsScene,
  initialEffects,
  makeEffect,
  makeParticles,
  MAX_EFFECTS,
  pressEffects,
  resetCombo,
  RIPPLE_RADIUS,
} from './tapEffects';

const effectAt = (x: number, amount = 1n) => makeEffect({ x, y: 10 }, amount, 0, () => 0.5);

describe('tap effects', () => {
  it('spreads eight particles around the circle at 28 to 52 px', () => {
    const still = makeParticles(() => 0);
    expect(still).toHaveLength(8);
    expect(still[0].dx).toBeCloseTo(28);
    expect(still[0].dy).toBeCloseTo(0);
    expect(still[2].dx).toBeCloseTo(0);
    expect(still[2].dy).toBeCloseTo(28);
    for (const p of makeParticles(() => 0.999)) expect(Math.hypot(p.dx, p.dy)).toBeLessThanOrEqual(52);
  });

  it.each([
    ['pointer inside the box', 130, 90, { x: 30, y: 40 }],
    ['no pointer position: the centre', 0, 0, { x: 100, y: 60 }],
    ['only one coordinate is 0', 0, 90, { x: -100, y: 40 }],
  ])('position: %s', (_name, x, y, expected) => {
    expect(effectPosition(x, y, { left: 100, top: 50, width: 200, height: 120 })).toEqual(expected);
  });

  it("eases out as CSS's ease-out does", () => {
    // The curve's points, sampled finely: (x(t), y(t)) of cubic-bezier(0, 0, 0.58, 1).
    const samples = Array.from({ length: 2001 }, (_, i) => {
      const t = i / 2000;
      return [3 * (1 - t) * t * t * 0.58 + t ** 3, 3 * (1 - t) * t * t + t ** 3];
    });
    for (const p of [0.1, 0.25, 0.5, 0.75, 0.9]) {
      const [, y] = samples.reduce((best, s) => (Math.abs(s[0] - p) < Math.abs(best[0] - p) ? s : best));
      expect(easeOut(p)).toBeCloseTo(y, 2);
    }
    expect([easeOut(-1), easeOut(0), easeOut(1), easeOut(2)]).toEqual([0, 0, 1, 1]);
  });
});

describe('effects over time', () => {
  it.each([
    // ms after the press: what is still drawn
    [0, { pulse: true, ripple: true, value: true }],
    [329, { pulse: true, ripple: true, value: true }],
    [330, { pulse: false, ripple: true, value: true }],
    [519, { pulse: false, ripple: true, value: true }],
    [520, { pulse: false, ripple: false, value: true }],
    [849, { pulse: false, ripple: false, value: true }],
  ])('%i ms after a press', (at, shown) => {
    const state = initialEffects();
    pressEffects(state, effectAt(5), '+1', 1000, false);
    const scene = effectsScene(state, 1000 + at);
    expect(scene.pulse !== null).toBe(shown.pulse);
    expect(scene.bursts).toHaveLength(1);
    expect(scene.bursts[0].ripple !== null).toBe(shown.ripple);
    expect(scene.bursts[0].particles !== null).toBe(shown.ripple);
    expect(scene.moving).toBe(true);
  });

  it('starts each piece where its animation starts and removes the burst when its value has risen', () => {
    const state = initialEffects();
    pressEffects(state, effectAt(5), '+1', 0, false);
    const start = effectsScene(state, 0);
    expect(start.pulse).toEqual({ scale: 1, alpha: 0.7 });
    expect(start.bursts[0].ripple).toEqual({ radius: RIPPLE_RADIUS * 0.3, alpha: 0.9 });
    expect(start.bursts[0].particles).toMatchObject({ scale: 0.15, alpha: 1 });
    expect(start.bursts[0].particles?.offsets).toHaveLength(8);
    expect(start.bursts[0].value).toEqual({ rise: 0, alpha: 1, label: '+1' });
    const late = effectsScene(state, 800).bursts[0].value;
    expect(late.rise).toBeGreaterThan(50);
    expect(late.alpha).toBeLessThan(0.05);

    dropSpentBursts(state, 850);
    expect(state.bursts).toHaveLength(0);
    expect(effectsScene(state, 850)).toEqual({ pulse: null, bursts: [], combo: null, moving: false });
  });

  it('keeps at most 24 bursts: the newest is appended after the last 23', () => {
    const state = initialEffects();
    for (let i = 1; i <= MAX_EFFECTS + 1; i++) pressEffects(state, effectAt(i), `+${i}`, i, false);
    expect(state.bursts).toHaveLength(MAX_EFFECTS);
    expect(state.bursts[0].effect.x).toBe(2);
    expect(state.bursts.at(-1)?.effect.x).toBe(MAX_EFFECTS + 1);
    expect(effectsScene(state, 30).bursts.map((b) => b.x)).toEqual(state.bursts.map((b) => b.effect.x));
  });

  it('shows the combo from the third press, growing in from 1.35 over 640 ms, then still until it is reset', () => {
    const state = initialEffects();
    pressEffects(state, effectAt(1), '+1', 0, false);
    pressEffects(state, effectAt(1), '+1', 100, false);
    expect(effectsScene(state, 100).combo).toBeNull();
    pressEffects(state, effectAt(1), '+1', 200, false);
    expect(effectsScene(state, 200).combo).toEqual({ count: 3, scale: 1.35 });
    expect(effectsScene(state, 840).combo).toEqual({ count: 3, scale: 1 });
    // Only the badge is left, and it no longer moves: no more frames are needed.
    dropSpentBursts(state, 1100);
    expect(effectsScene(state, 1100)).toMatchObject({ pulse: null, bursts: [], combo: { count: 3, scale: 1 }, moving: false });
    expect(comboText(state.combo, 'COMBO')).toBe('x3 COMBO');
    resetCombo(state);
    expect(effectsScene(state, 1100).combo).toBeNull();
    expect(comboText(2, 'COMBO')).toBeNull();
  });

  it('with reduced motion, every animation lasts 1 ms: only the still badge is left', () => {
    const state = initialEffects();
    for (let i = 0; i < 3; i++) pressEffects(state, effectAt(1), '+1', 0, true);
    expect(effectsScene(state, 0).bursts).toHaveLength(3);
    dropSpentBursts(state, 1);
    expect(effectsScene(state, 1)).toEqual({ pulse: null, bursts: [], combo: { count: 3, scale: 1 }, moving: false });
  });
});
