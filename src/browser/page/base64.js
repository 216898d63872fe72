// Bytes carried by the page in base64 (the program's WebAssembly, the
// popularity table), decoded by the browser's own decoder: no callback a
// byte, which is what makes `Uint8Array.from(atob(text), f)` slow.

// The bytes of `text`, base64 with white space around it at most; throws
// on anything else.
export function bytesOfBase64(text, atob = globalThis.atob) {
  const clean = text.trim();
  if (typeof Uint8Array.fromBase64 === 'function') return Uint8Array.fromBase64(clean);
  const binary = atob(clean);
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}
