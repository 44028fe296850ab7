// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { isOpenableLink, openTaskLink } from './openTaskLink';

afterEach(() => {
  delete window.__RAVELBLOOM_BRIDGE__;
  delete window.__RAVELBLOOM_HOST__;
  vi.restoreAllMocks();
});

describe('opening a task link', () => {
  it('in a browser: a new window without opener or referrer', async () => {
    const open = vi.spyOn(window, 'open').mockReturnValue(null);
    await openTaskLink('https://youtu.be/intro');
    expect(open).toHaveBeenCalledWith('https://youtu.be/intro', '_blank', 'noopener,noreferrer');
  });

  it('inside the host: the host\'s URL opener, never a window of the web view', async () => {
    const open = vi.spyOn(window, 'open');
    const invoke = vi.fn(async () => null);
    window.__RAVELBLOOM_BRIDGE__ = { invoke };
    await openTaskLink('https://youtu.be/intro');
    expect(invoke).toHaveBeenCalledWith('opener_open_url', { url: 'https://youtu.be/intro' });
    expect(open).not.toHaveBeenCalled();
  });

  it('a refusal of the host reaches the caller', async () => {
    window.__RAVELBLOOM_BRIDGE__ = { invoke: vi.fn(async () => Promise.reject('Command opener_open_url not allowed by ACL')) };
    await expect(openTaskLink('https://example.test/')).rejects.toBe('Command opener_open_url not allowed by ACL');
  });

  it.each([
    ['https://t.me/ravelbloom', true],
    ['http://example.test/', true],
    ['javascript:alert(1)', false],
    ['data:text/html,<script>alert(1)</script>', false],
    ['file:///etc/passwd', false],
    ['not a url', false],
    ['', false],
  ])('%s is openable: %s', (url, openable) => {
    expect(isOpenableLink(url)).toBe(openable);
  });
});
