// Whether this document is being left. A request that the browser cuts off
// while the page goes away fails like a network error, but it says nothing
// about the session: the flows that end a session on failure ask here first.

let leaving = false;

if (typeof window !== 'undefined') {
  window.addEventListener('pagehide', () => {
    leaving = true;
  });
  // Restored from the back-forward cache: the document is in use again.
  window.addEventListener('pageshow', () => {
    leaving = false;
  });
}

export function isLeavingDocument(): boolean {
  return leaving;
}
