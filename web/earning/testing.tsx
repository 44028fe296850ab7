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
