// Renders a tasks-feature screen inside the caches and services it reads; service calls a test
// does not list fail loudly.
import type { ReactNode } from 'react';
import { vi } from 'vitest';
import { renderScreen, type RenderScreenOptions } from '../test-support/renderScreen';

export function renderTasksScreen(ui: ReactNode, options: RenderScreenOptions = {}) {
  return renderScreen(ui, options, { publicCmsEntries: vi.fn(async () => []) });
}
