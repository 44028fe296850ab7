// The relay connector's HTTP JSON-RPC connection imports a fetch ponyfill that
// always runs its own XMLHttpRequest-based copy of fetch; the web view has
// fetch itself (viem's transports already use it), so the build hands the
// connection the web view's own.
export default function nativeFetch(input: RequestInfo | URL, init?: RequestInit): Promise<Response> {
  return globalThis.fetch(input, init);
}
