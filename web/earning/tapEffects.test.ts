import { describe, expect, it } from 'vitest';
import { effectPosition, makeParticles } from './tapEffects';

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
});
