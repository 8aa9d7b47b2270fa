// SPDX-License-Identifier: MIT
// Which of the two modules of the same bits to load: the one with WebAssembly's vector
// instructions where the browser has them, else the one without, or that one when the page's
// address asks for it with ?module=scalar.

// The smallest module that uses the vector instructions: a v128 made and counted.
const VectorProbe = new Uint8Array([
  0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11,
]);

// The module's address for a page or worker at `location`.
export function ModuleAddress(location) {
  const scalarAsked = new URLSearchParams(location.search).get("module") === "scalar";
  const name = !scalarAsked && WebAssembly.validate(VectorProbe) ? "orbilux-simd.js" : "orbilux.js";
  return new URL(name, location.href).href;
}
