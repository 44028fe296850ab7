// The burst drawn where a press lands (a ripple, eight particles and the
// floating "+amount"), the ring pulse and the combo badge, as plain data: what
// is shown at a given moment follows from the presses and the clock alone, so
// one drawing loop can paint it all and stop when nothing moves.

export const PARTICLES_PER_EFFECT = 8;
export const MAX_EFFECTS = 24;
export const COMBO_RESET_MS = 900;
/** The badge shows from this many presses in a row. */
export const COMBO_SHOWN_FROM = 3;

/** Animation lengths (ms); with reduced motion every one of them lasts 1 ms. */
export const DURATIONS = { pulse: 330, burst: 520, value: 850, combo: 640 } as const;
const REDUCED_MS = 1;

// Sizes in CSS pixels, as the button's stylesheet draws them.
export const RIPPLE_RADIUS = 23.5;
export const PARTICLE_RADIUS = 3;
export const VALUE_RISE = 56;

export interface Particle {
  dx: number;
  dy: number;
}

export interface TapEffect {
  id: string;
  x: number;
  y: number;
  amount: bigint;
  particles: Particle[];
}

export function makeParticles(random: () => number): Particle[] {
  const particles: Particle[] = [];
  for (let i = 0; i < PARTICLES_PER_EFFECT; i++) {
    const angle = (2 * Math.PI * i) / PARTICLES_PER_EFFECT + 0.35 * random();
    const distance = 28 + 24 * random();
    particles.push({ dx: Math.cos(angle) * distance, dy: Math.sin(angle) * distance });
  }
  return particles;
}

/** Where the burst goes inside the button: the pointer, or the centre when the pointer reports no position. */
export function effectPosition(
  clientX: number,
  clientY: number,
  box: { left: number; top: number; width: number; height: number },
): { x: number; y: number } {
  if (clientX === 0 && clientY === 0) return { x: box.width / 2, y: box.height / 2 };
  return { x: clientX - box.left, y: clientY - box.top };
}

export function makeEffect(position: { x: number; y: number }, amount: bigint, nowMs: number, random: () => number): TapEffect {
  const digits = random().toString(36).split('.')[1] ?? '';
  return { id: `${nowMs}-${digits}`, ...position, amount, particles: makeParticles(random) };
}

/**
 * Test builds' switch for the tap benchmark, which prices the screen without
 * its effects: only a page driven through WebDriver (the automation mode, which
 * release builds do not have) reads it.
 */
export const EFFECTS_SWITCH_KEY = 'rvb-bench-tap-effects';

export function effectsSwitchedOff(): boolean {
  try {
    return typeof navigator !== 'undefined' && navigator.webdriver === true && sessionStorage.getItem(EFFECTS_SWITCH_KEY) === 'off';
  } catch {
    return false;
  }
}

/** CSS `ease-out` (cubic-bezier(0, 0, 0.58, 1)) at progress p in [0, 1]. */
export function easeOut(p: number): number {
  if (p <= 0) return 0;
  if (p >= 1) return 1;
  // x(t) = 3(1-t)t²·0.58 + t³ is increasing; bisect for the t where x(t) = p.
  let low = 0;
  let high = 1;
  for (let i = 0; i < 20; i++) {
    const t = (low + high) / 2;
    const x = 3 * (1 - t) * t * t * 0.58 + t * t * t;
    if (x < p) low = t;
    else high = t;
  }
  const t = (low + high) / 2;
  return 3 * (1 - t) * t * t + t * t * t;
}

export interface Burst {
  effect: TapEffect;
  start: number;
  /** Shown as "+amount". */
  label: string;
}

export interface EffectsState {
  /** Oldest first; the newest is appended after the last 23. */
  bursts: Burst[];
  pulseStart: number | null;
  combo: number;
  /** When the badge last changed its count (its animation restarts then). */
  comboStart: number | null;
  reducedMotion: boolean;
}

export function initialEffects(): EffectsState {
  return { bursts: [], pulseStart: null, combo: 0, comboStart: null, reducedMotion: false };
}

/** A press: one more burst (the 25th in flight replaces the oldest), the pulse restarted, the combo one higher. */
export function pressEffects(state: EffectsState, effect: TapEffect, label: string, now: number, reducedMotion: boolean): void {
  state.bursts.push({ effect, start: now, label });
  if (state.bursts.length > MAX_EFFECTS) state.bursts.splice(0, state.bursts.length - MAX_EFFECTS);
  state.pulseStart = now;
  state.combo += 1;
  state.comboStart = now;
  state.reducedMotion = reducedMotion;
}

export function resetCombo(state: EffectsState): void {
  state.combo = 0;
  state.comboStart = null;
}

export function comboText(combo: number, word: string): string | null {
  return combo >= COMBO_SHOWN_FROM ? `x${combo} ${word}` : null;
}

function duration(state: EffectsState, name: keyof typeof DURATIONS): number {
  return state.reducedMotion ? REDUCED_MS : DURATIONS[name];
}

function progress(state: EffectsState, start: number, name: keyof typeof DURATIONS, now: number): number {
  return Math.min(1, Math.max(0, (now - start) / duration(state, name)));
}

/** A burst is removed when its floating value's animation ends. */
export function dropSpentBursts(state: EffectsState, now: number): void {
  const live = state.bursts.filter((b) => now - b.start < duration(state, 'value'));
  if (live.length !== state.bursts.length) state.bursts = live;
}

export interface PulseShape {
  scale: number;
  alpha: number;
}

export interface BurstShape {
  x: number;
  y: number;
  /** Absent once their 0.52 s are over. */
  ripple: { radius: number; alpha: number } | null;
  particles: { scale: number; alpha: number; offsets: Particle[] } | null;
  value: { rise: number; alpha: number; label: string };
}

export interface EffectsScene {
  pulse: PulseShape | null;
  bursts: BurstShape[];
  combo: { count: number; scale: number } | null;
  /** Something changes with time: another frame is needed. */
  moving: boolean;
}

/** What is drawn at `now`: each piece at its point of its animation, spent pieces left out. */
export function effectsScene(state: EffectsState, now: number): EffectsScene {
  let moving = false;
  let pulse: PulseShape | null = null;
  if (state.pulseStart !== null) {
    const p = progress(state, state.pulseStart, 'pulse', now);
    if (p < 1) {
      const e = easeOut(p);
      pulse = { scale: 1 + 0.08 * e, alpha: 0.7 * (1 - e) };
      moving = true;
    }
  }
  const bursts: BurstShape[] = [];
  for (const burst of state.bursts) {
    const pb = progress(state, burst.start, 'burst', now);
    const pv = progress(state, burst.start, 'value', now);
    if (pv >= 1) continue;
    moving = true;
    const eb = easeOut(pb);
    const ev = easeOut(pv);
    const live = pb < 1;
    bursts.push({
      x: burst.effect.x,
      y: burst.effect.y,
      ripple: live ? { radius: RIPPLE_RADIUS * (0.3 + 1.3 * eb), alpha: 0.9 * (1 - eb) } : null,
      particles: live ? { scale: 0.15 + 0.85 * eb, alpha: 1 - eb, offsets: burst.effect.particles } : null,
      value: { rise: VALUE_RISE * ev, alpha: 1 - ev, label: burst.label },
    });
  }
  let combo: EffectsScene['combo'] = null;
  if (state.combo >= COMBO_SHOWN_FROM && state.comboStart !== null) {
    const p = progress(state, state.comboStart, 'combo', now);
    combo = { count: state.combo, scale: 1.35 - 0.35 * easeOut(p) };
    if (p < 1) moving = true;
  }
  return { pulse, bursts, combo, moving };
}
