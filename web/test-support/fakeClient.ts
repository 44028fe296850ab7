// A stand-in for the service client: the test lists the operations it expects
// to be called; any other operation throws, so an unexpected request fails loudly.
import type { RavelbloomClient } from '../client/RavelbloomClient';

type MethodName = { [K in keyof RavelbloomClient]: RavelbloomClient[K] extends (...args: never[]) => unknown ? K : never }[keyof RavelbloomClient];

/** Some of the client's operations, as the test scripts them. */
export type FakeClientMethods = Partial<Pick<RavelbloomClient, MethodName>>;

export function createFakeClient<T extends FakeClientMethods>(methods: T): RavelbloomClient & T {
  return new Proxy(methods, {
    get(target, name, receiver) {
      if (Reflect.has(target, name)) return Reflect.get(target, name, receiver);
      // Promise checks and framework probes read these; they are not calls.
      if (typeof name === 'symbol' || name === 'then' || name === 'toJSON') return undefined;
      return () => {
        throw new Error(`unexpected call: ${name}`);
      };
    },
  }) as RavelbloomClient & T;
}
