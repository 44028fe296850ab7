// The burst drawn where a press lands: a ripple, eight particles and the
// floating "+amount". At most 24 bursts live at once.

export const PARTICLES_PER_EFFECT = 8;
export const MAX_EFFECTS = 24;
export const COMBO_RESET_MS = 900;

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
