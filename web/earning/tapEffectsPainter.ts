// Paints the tap effects on one canvas laid over the button (with a margin
// around it for bursts near the edge), from one animation-frame loop that runs
// only while something moves. Drawing without compositing, each animated
// element costs the engine a style pass and a paint of its own every frame;
// here a frame is a few canvas calls, and the engine repaints only the square
// the canvas changed.
import {
  COMBO_RESET_MS,
  dropSpentBursts,
  effectsScene,
  initialEffects,
  PARTICLE_RADIUS,
  pressEffects,
  resetCombo,
  RIPPLE_RADIUS,
  type EffectsScene,
  type EffectsState,
  type TapEffect,
} from './tapEffects';

/** The ripple grows to 1.6 times its size. */
const RIPPLE_MAX_RADIUS = RIPPLE_RADIUS * 1.6;

/** Room around the button for the pieces of a burst that lands near its edge (the value rises 56 px). */
export const EFFECTS_MARGIN = 72;

interface Rect {
  x0: number;
  y0: number;
  x1: number;
  y1: number;
}

interface Look {
  primary: string;
  primarySoft: string;
  primaryText: string;
  primaryForeground: string;
  family: string;
  /** The floating value's size (the button's own), and the badge's (0.8rem). */
  valueSize: number;
  rem: number;
}

interface Sprite {
  image: HTMLCanvasElement;
  /** CSS pixels. */
  width: number;
  height: number;
}

export interface PainterClock {
  now(): number;
  requestFrame(run: () => void): number;
  cancelFrame(id: number): void;
}

const browserClock: PainterClock = {
  now: () => performance.now(),
  requestFrame: (run) => requestAnimationFrame(run),
  cancelFrame: (id) => cancelAnimationFrame(id),
};

const MAX_SPRITES = 48;
const FRAME_MS = 1000 / 60;
/** A display's frames arrive a little early or late; one this close to its turn is drawn. */
const FRAME_SLACK_MS = 2;

export class TapEffectsPainter {
  readonly state: EffectsState = initialEffects();
  private frame: number | null = null;
  /** When the next frame may be drawn. */
  private due = -Infinity;
  private comboTimer: ReturnType<typeof setTimeout> | null = null;
  /** What the last frame drew (CSS pixels, canvas space): the next one clears it. */
  private drawn: Rect | null = null;
  private box = { width: 0, height: 0 };
  private scale = 1;
  private look: Look | null = null;
  private comboWord = '';
  private readonly sprites = new Map<string, Sprite>();
  private readonly reducedMotion: MediaQueryList | null;

  constructor(
    private readonly canvas: HTMLCanvasElement,
    private readonly clock: PainterClock = browserClock,
  ) {
    this.reducedMotion = typeof matchMedia === 'function' ? matchMedia('(prefers-reduced-motion: reduce)') : null;
  }

  /** A press on a button of this size (CSS pixels): a burst, the pulse restarted, the combo one higher. */
  press(effect: TapEffect, label: string, comboWord: string, box: { width: number; height: number }): void {
    this.fit(box);
    this.comboWord = comboWord;
    pressEffects(this.state, effect, label, this.clock.now(), this.reducedMotion?.matches ?? false);
    if (this.comboTimer !== null) clearTimeout(this.comboTimer);
    this.comboTimer = setTimeout(() => {
      this.comboTimer = null;
      resetCombo(this.state);
      this.request();
    }, COMBO_RESET_MS);
    this.request();
  }

  dispose(): void {
    if (this.comboTimer !== null) clearTimeout(this.comboTimer);
    this.comboTimer = null;
    if (this.frame !== null) this.clock.cancelFrame(this.frame);
    this.frame = null;
  }

  private request(): void {
    if (this.frame !== null) return;
    // The colours are read as a run of frames starts, so a theme switch shows in the next run.
    if (this.drawn === null) this.look = null;
    this.frame = this.clock.requestFrame(() => {
      this.frame = null;
      this.paintNow();
    });
  }

  private paintNow(): void {
    const now = this.clock.now();
    // At most 60 frames a second: a faster display's extra frames would cost a
    // repaint of the button each and show nothing more.
    if (now < this.due - FRAME_SLACK_MS) {
      this.request();
      return;
    }
    // The next turn keeps to the 60 Hz grid, unless this frame came more than a turn late.
    this.due = now - this.due > FRAME_MS ? now + FRAME_MS : this.due + FRAME_MS;
    dropSpentBursts(this.state, now);
    const scene = effectsScene(this.state, now);
    this.paint(scene);
    if (scene.moving) this.request();
  }

  private fit(box: { width: number; height: number }): void {
    const scale = typeof devicePixelRatio === 'number' && devicePixelRatio > 0 ? devicePixelRatio : 1;
    if (box.width === this.box.width && box.height === this.box.height && scale === this.scale) return;
    this.box = { width: box.width, height: box.height };
    this.scale = scale;
    // A new size clears the canvas; the next frame draws everything again.
    this.canvas.width = Math.round((box.width + 2 * EFFECTS_MARGIN) * scale);
    this.canvas.height = Math.round((box.height + 2 * EFFECTS_MARGIN) * scale);
    this.canvas.style.width = `${box.width + 2 * EFFECTS_MARGIN}px`;
    this.canvas.style.height = `${box.height + 2 * EFFECTS_MARGIN}px`;
    this.drawn = null;
    this.sprites.clear();
  }

  private paint(scene: EffectsScene): void {
    const context = this.canvas.getContext('2d');
    if (!context) return;
    context.setTransform(this.scale, 0, 0, this.scale, 0, 0);
    if (this.drawn) {
      const { x0, y0, x1, y1 } = this.drawn;
      context.clearRect(x0, y0, x1 - x0, y1 - y0);
    }
    const look = (this.look ??= this.readLook());
    const bounds: Rect = { x0: Infinity, y0: Infinity, x1: -Infinity, y1: -Infinity };
    const grow = (x0: number, y0: number, x1: number, y1: number) => {
      bounds.x0 = Math.min(bounds.x0, x0);
      bounds.y0 = Math.min(bounds.y0, y0);
      bounds.x1 = Math.max(bounds.x1, x1);
      bounds.y1 = Math.max(bounds.y1, y1);
    };
    const m = EFFECTS_MARGIN;
    // One pass per kind of piece, so each colour is set once a frame: the
    // ripples under the particles under the values, as the bursts overlap.
    if (scene.pulse) {
      const { width, height } = this.box;
      const radius = (width / 2) * scene.pulse.scale;
      context.globalAlpha = scene.pulse.alpha;
      context.strokeStyle = look.primary;
      context.lineWidth = 2 * scene.pulse.scale;
      context.beginPath();
      context.arc(m + width / 2, m + height / 2, radius - context.lineWidth / 2, 0, 2 * Math.PI);
      context.stroke();
      grow(m + width / 2 - radius, m + height / 2 - radius, m + width / 2 + radius, m + height / 2 + radius);
    }
    const ripple = this.rippleSprite(look);
    for (const burst of scene.bursts) {
      if (!burst.ripple || burst.ripple.alpha <= 0) continue;
      // The sprite is the ripple at its largest; smaller ones are it scaled down, stroke and all.
      const half = (ripple.width / 2) * (burst.ripple.radius / RIPPLE_MAX_RADIUS);
      const x = m + burst.x;
      const y = m + burst.y;
      context.globalAlpha = burst.ripple.alpha;
      context.drawImage(ripple.image, x - half, y - half, 2 * half, 2 * half);
      grow(x - half, y - half, x + half, y + half);
    }
    context.fillStyle = look.primary;
    for (const burst of scene.bursts) {
      if (!burst.particles || burst.particles.alpha <= 0) continue;
      const { scale, alpha, offsets } = burst.particles;
      const dot = PARTICLE_RADIUS * scale;
      context.globalAlpha = alpha;
      context.beginPath();
      for (const p of offsets) {
        const px = m + burst.x + p.dx * scale;
        const py = m + burst.y + p.dy * scale;
        context.moveTo(px + dot, py);
        context.arc(px, py, dot, 0, 2 * Math.PI);
        grow(px - dot, py - dot, px + dot, py + dot);
      }
      context.fill();
    }
    for (const burst of scene.bursts) {
      if (burst.value.alpha <= 0) continue;
      const sprite = this.valueSprite(burst.value.label, look);
      const left = m + burst.x - sprite.width / 2;
      // The value's box starts 0.6rem above the press and rises from there.
      const top = m + burst.y - 0.6 * look.rem - burst.value.rise;
      context.globalAlpha = burst.value.alpha;
      context.drawImage(sprite.image, left, top, sprite.width, sprite.height);
      grow(left, top, left + sprite.width, top + sprite.height);
    }
    if (scene.combo) {
      const sprite = this.comboSprite(`x${scene.combo.count} ${this.comboWord}`, look);
      const { width, height } = this.box;
      // At the button's top right (6 % down, 2 % in), growing from its own centre.
      const cx = m + width * 0.98 - sprite.width / 2;
      const cy = m + height * 0.06 + sprite.height / 2;
      const w = sprite.width * scene.combo.scale;
      const h = sprite.height * scene.combo.scale;
      context.globalAlpha = 1;
      context.drawImage(sprite.image, cx - w / 2, cy - h / 2, w, h);
      grow(cx - w / 2, cy - h / 2, cx + w / 2, cy + h / 2);
    }
    context.globalAlpha = 1;
    this.drawn =
      bounds.x0 <= bounds.x1
        ? { x0: Math.floor(bounds.x0) - 2, y0: Math.floor(bounds.y0) - 2, x1: Math.ceil(bounds.x1) + 2, y1: Math.ceil(bounds.y1) + 2 }
        : null;
  }

  /** The ripple at its largest: a soft disc with a 1.6 px ring (the 1 px ring scaled as the ripple is). */
  private rippleSprite(look: Look): Sprite {
    const key = `ripple|${look.primary}|${look.primarySoft}`;
    const known = this.sprites.get(key);
    if (known) return known;
    const size = 2 * (RIPPLE_MAX_RADIUS + 2);
    return this.sprite(key, size, size, (context) => {
      context.beginPath();
      context.arc(size / 2, size / 2, RIPPLE_MAX_RADIUS, 0, 2 * Math.PI);
      context.fillStyle = look.primarySoft;
      context.fill();
      context.lineWidth = RIPPLE_MAX_RADIUS / RIPPLE_RADIUS;
      context.strokeStyle = look.primary;
      context.stroke();
    });
  }

  private readLook(): Look {
    const style = getComputedStyle(this.canvas);
    const read = (name: string, fallback: string) => style.getPropertyValue(name).trim() || fallback;
    const root = typeof document !== 'undefined' ? parseFloat(getComputedStyle(document.documentElement).fontSize) : NaN;
    const size = parseFloat(style.fontSize);
    return {
      primary: read('--primary', '#6bff2f'),
      primarySoft: read('--primary-soft', 'rgba(107, 255, 47, 0.12)'),
      primaryText: read('--primary-text', '#6bff2f'),
      primaryForeground: read('--primary-foreground', '#061006'),
      family: style.fontFamily || 'sans-serif',
      valueSize: Number.isFinite(size) && size > 0 ? size : 16,
      rem: Number.isFinite(root) && root > 0 ? root : 16,
    };
  }

  private sprite(key: string, width: number, height: number, draw: (context: CanvasRenderingContext2D) => void): Sprite {
    const known = this.sprites.get(key);
    if (known) return known;
    const image = document.createElement('canvas');
    image.width = Math.ceil(width * this.scale);
    image.height = Math.ceil(height * this.scale);
    const context = image.getContext('2d');
    if (context) {
      context.scale(this.scale, this.scale);
      draw(context);
    }
    if (this.sprites.size >= MAX_SPRITES) this.sprites.clear();
    const sprite = { image, width, height };
    this.sprites.set(key, sprite);
    return sprite;
  }

  private measure(text: string, font: string): number {
    const context = this.canvas.getContext('2d');
    if (!context) return text.length * 8;
    context.font = font;
    return context.measureText(text).width;
  }

  /** "+amount" in bold, in the primary text colour, drawn once per text and look. */
  private valueSprite(label: string, look: Look): Sprite {
    const font = `700 ${look.valueSize}px ${look.family}`;
    const key = `value|${label}|${font}|${look.primaryText}`;
    if (this.sprites.has(key)) return this.sprites.get(key)!;
    const height = Math.ceil(look.valueSize * 1.25);
    const width = Math.ceil(this.measure(label, font)) + 2;
    return this.sprite(key, width, height, (context) => {
      context.font = font;
      context.fillStyle = look.primaryText;
      context.textAlign = 'center';
      context.textBaseline = 'middle';
      context.fillText(label, width / 2, height / 2);
    });
  }

  /** The combo badge: a pill in the primary colour with its text, 0.2rem by 0.55rem of padding. */
  private comboSprite(text: string, look: Look): Sprite {
    const size = 0.8 * look.rem;
    const font = `700 ${size}px ${look.family}`;
    const key = `combo|${text}|${font}|${look.primary}|${look.primaryForeground}`;
    if (this.sprites.has(key)) return this.sprites.get(key)!;
    const height = Math.ceil(size * 1.25 + 0.4 * look.rem);
    const width = Math.ceil(this.measure(text, font) + 1.1 * look.rem);
    return this.sprite(key, width, height, (context) => {
      const r = height / 2;
      context.fillStyle = look.primary;
      context.beginPath();
      context.moveTo(r, 0);
      context.arc(width - r, r, r, -Math.PI / 2, Math.PI / 2);
      context.arc(r, r, r, Math.PI / 2, (3 * Math.PI) / 2);
      context.closePath();
      context.fill();
      context.font = font;
      context.fillStyle = look.primaryForeground;
      context.textAlign = 'center';
      context.textBaseline = 'middle';
      context.fillText(text, width / 2, height / 2);
    });
  }
}
