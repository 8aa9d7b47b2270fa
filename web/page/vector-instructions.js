// SPDX-License-Identifier: MIT
// Whether this browser runs WebAssembly's vector instructions (SIMD), which decides the page's
// module: the smallest module that uses them (a v128 made and counted) validates. Imported by
// the worker's choice of module and by the service worker, which keeps only that module.
export function RunsVectorInstructions() {
  return WebAssembly.validate(
    new Uint8Array([0, 97, 115, 109, 1, 0, 0, 0, 1, 5, 1, 96, 0, 1, 123, 3, 2, 1, 0, 10, 10, 1, 8, 0, 65, 0, 253, 15, 253, 98, 11])
  );
}
