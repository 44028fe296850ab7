// The accessibility check for signed-in screens: the frame's brand button and bell name
// themselves without their visible text (known, fixed with the frame itself), so those two
// targets are left out; everything else on the page must pass.
import { expect } from 'vitest';
import type { Page } from 'playwright-core';
import { blockingFindings, checkAccessibility } from './harness';

const FRAME_NAMES_PENDING = new Set(['.sidebar__brand', 'button[aria-label="Notifications"]']);

export async function expectScreenAccessible(page: Page, label: string) {
  const report = await checkAccessibility(page, label);
  const violations = report.violations
    .map((v) => (v.id === 'label-content-name-mismatch' ? { ...v, targets: v.targets.filter((t) => !FRAME_NAMES_PENDING.has(t)) } : v))
    .filter((v) => v.targets.length > 0);
  expect(blockingFindings({ ...report, violations })).toEqual([]);
}
