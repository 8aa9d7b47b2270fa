// SPDX-License-Identifier: MIT
// The window's component table as the browser tests read it: printed as JSON by the page
// maker of the native build (orbilux_page_maker --json), the same table the window is built
// from and the page's markup is made from.
import { execFileSync } from "node:child_process";

export function ReadComponentTable(pageMaker) {
  const table = JSON.parse(execFileSync(pageMaker, ["--json"], { encoding: "utf8" }));
  const byName = new Map(table.components.map((component) => [component.name, component]));
  return {
    ...table,
    Component: (name) => byName.get(name),
    // The texts the start boxes hold as the window opens, in Run's order.
    startTexts: table.startBoxes.map((name) => byName.get(name).text),
  };
}
