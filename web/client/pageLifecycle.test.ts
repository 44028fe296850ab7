// @vitest-environment jsdom
import { expect, test } from 'vitest';
import { isLeavingDocument } from './pageLifecycle';

test('the document counts as being left from pagehide until a back-forward cache pageshow', () => {
  expect(isLeavingDocument()).toBe(false);
  window.dispatchEvent(new Event('pagehide'));
  expect(isLeavingDocument()).toBe(true);
  window.dispatchEvent(new Event('pageshow'));
  expect(isLeavingDocument()).toBe(false);
});
