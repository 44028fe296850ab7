// Renders an earning screen inside the caches and services it reads.
import type { ReactNode } from 'react';
import { vi } from 'vitest';
import { renderScreen, type RenderScreenOptions } from '../test-support/renderScreen';

export function renderEarningScreen(ui: ReactNode, options: RenderScreenOptions = {}) {
  return renderScreen(ui, options, {
    publicCmsEntries: vi.fn(async () => []),
    paymentIntents: vi.fn(async () => []),
    withdrawalEligibility: vi.fn(async () => ({})),
  });
}

export interface CanvasCall {
  op: string;
  args: unknown[];
  alpha: number;
}

/** A 2D context that records what is drawn, one per canvas (jsdom draws nothing). */
class RecordingContext {
  calls: CanvasCall[] = [];
  globalAlpha = 1;
  fillStyle = '';
  strokeStyle = '';
  lineWidth = 1;
  font = '';
  textAlign = '';
  textBaseline = '';
  constructor(readonly canvas: HTMLCanvasElement) {}
  record(op: string, args: unknown[]) {
    this.calls.push({ op, args, alpha: this.globalAlpha });
  }
  measureText(text: string) {
    return { width: text.length * 7 };
  }
}
for (const op of ['setTransform', 'scale', 'clearRect', 'beginPath', 'closePath', 'moveTo', 'arc', 'fill', 'stroke', 'drawImage', 'fillText']) {
  Object.defineProperty(RecordingContext.prototype, op, {
    value(this: RecordingContext, ...args: unknown[]) {
      this.record(op, args);
    },
  });
}

/** Canvases get recording contexts until the returned restore is called; `of` finds a canvas's. */
export function recordCanvases() {
  const contexts = new Map<HTMLCanvasElement, RecordingContext>();
  const spy = vi.spyOn(HTMLCanvasElement.prototype, 'getContext').mockImplementation(function (this: HTMLCanvasElement) {
    let context = contexts.get(this);
    if (!context) {
      context = new RecordingContext(this);
      contexts.set(this, context);
    }
    return context as unknown as CanvasRenderingContext2D;
  });
  return {
    of: (canvas: HTMLCanvasElement) => contexts.get(canvas) ?? null,
    /** Every text written on any canvas (the sprites hold the labels and the badge). */
    texts: () => [...contexts.values()].flatMap((c) => c.calls.filter((call) => call.op === 'fillText').map((call) => String(call.args[0]))),
    restore: () => spy.mockRestore(),
  };
}
