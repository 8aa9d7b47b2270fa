// SPDX-License-Identifier: MIT
// Which of the two modules of the same bits to load: the one with WebAssembly's vector
// instructions where the browser has them, else the one without, or that one when the page's
// address asks for it with ?module=scalar.
import { RunsVectorInstructions } from "./vector-instructions.js";

// The module's address for a page or worker at `location`.
export function ModuleAddress(location) {
  const scalarAsked = new URLSearchParams(location.search).get("module") === "scalar";
  const name = !scalarAsked && RunsVectorInstructions() ? "orbilux-simd.js" : "orbilux.js";
  return new URL(name, location.href).href;
}
