// Stands in for the relay kit's own QR modal, which this UI never shows: the
// connect dialog draws the pairing code itself (showQrModal is off), so the
// modal's large bundle stays out of the embedded files.
export function createAppKit(): never {
  throw new Error('The relay QR modal is not part of this build.');
}
