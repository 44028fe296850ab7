// @vitest-environment jsdom
import { afterEach, describe, expect, it, vi } from 'vitest';
import { installFakeHost, removeFakeHost } from '../test-support/fakeHost';
import { pushAppRoute, replaceAppRoute, type AppRouter } from './routes';

function fakeRouter() {
  return { push: vi.fn<AppRouter['push']>(), replace: vi.fn<AppRouter['replace']>() };
}

afterEach(() => {
  removeFakeHost();
  vi.unstubAllGlobals();
});

describe('route helpers', () => {
  it('use the router in a browser', () => {
    const router = fakeRouter();
    pushAppRoute(router, '/register');
    replaceAppRoute(router, '/');
    expect(router.push).toHaveBeenCalledWith('/register');
    expect(router.replace).toHaveBeenCalledWith('/');
  });

  it('load a new document inside the host', () => {
    const location = { assign: vi.fn(), replace: vi.fn() };
    vi.stubGlobal('location', location);
    installFakeHost({}, { marker: false });
    const router = fakeRouter();
    pushAppRoute(router, '/register');
    replaceAppRoute(router, '/');
    expect(location.assign).toHaveBeenCalledWith('/register');
    expect(location.replace).toHaveBeenCalledWith('/');
    expect(router.push).not.toHaveBeenCalled();
    expect(router.replace).not.toHaveBeenCalled();
  });
});
