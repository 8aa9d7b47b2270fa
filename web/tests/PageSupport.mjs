// SPDX-License-Identifier: MIT
// What the browser tests and the bench share: the page opened from its own server, its
// boxes set, a run of an exact number of ticks, the canvas read back, and the native
// renderer's picture and final state for the same values.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ReadBmp } from "./Bmp.mjs";

// The page's test hooks (page-hooks.js), put in as a module of the page once it is open: the
// shipped page has none. The page's policy admits only its own files, so the test page
// bypasses it.
const Hooks = readFileSync(new URL("page-hooks.js", import.meta.url), "utf8");
export async function InstallHooks(page) {
  await page.addScriptTag({ type: "module", content: Hooks });
  await page.waitForFunction(() => window.OrbiluxPage !== undefined);
}

// The page as a user finds it ready, with no hooks of the tests: Run enabled once the module
// is in and the boxes hold what it is to run.
export async function PageReady(page) {
  await page.waitForFunction(() => !document.getElementById("Button1").disabled);
}

export async function OpenPage(browser, address, query = "", viewport = null) {
  const page = await browser.newPage();
  await page.setBypassCSP(true);
  if (viewport) {
    await page.setViewport(viewport);
  }
  // Every wait waits for what it waits for, however long: the test's own time limit ends a hang.
  page.setDefaultTimeout(0);
  const problems = [];
  page.on("pageerror", (error) => problems.push(error.message));
  page.on("requestfailed", (request) => problems.push(`request failed: ${request.url()}`));
  page.problems = problems;
  await page.goto(address + query);
  await InstallHooks(page);
  return page;
}

// The twelve start boxes take these texts, in Run's order.
export async function SetStartTexts(page, texts) {
  await page.evaluate(
    (texts) => window.OrbiluxPage.facts.startBoxes.forEach((id, i) => (document.getElementById(id).value = texts[i])),
    texts
  );
}

// Clicks Run for a run that stops by itself after `ticks` ticks, and waits for its end:
// the ticks it made, or the error that ended or refused it.
export async function RunTicks(page, ticks) {
  return page.evaluate(async (ticks) => {
    const stopped = window.OrbiluxPage.StopAfter(ticks);
    document.getElementById("Button1").click();
    const end = await stopped;
    return { ticks: end.ticks, error: end.error };
  }, ticks);
}

export async function CanvasPixels(page) {
  const base64 = await page.evaluate(async () => {
    const canvas = document.getElementById("Image1");
    const data = canvas.getContext("2d").getImageData(0, 0, canvas.width, canvas.height).data;
    const url = await new Promise((resolve) => {
      const reader = new FileReader();
      reader.onload = () => resolve(reader.result);
      reader.readAsDataURL(new Blob([data]));
    });
    return url.slice(url.indexOf(",") + 1);
  });
  return new Uint8Array(Buffer.from(base64, "base64"));
}

export async function Texts(page, ids) {
  return page.evaluate((ids) => ids.map((id) => document.getElementById(id).value), ids);
}

export async function ErrorBox(page) {
  return page.evaluate(() => ({
    open: document.getElementById("ErrorBox").open,
    text: document.getElementById("ErrorBoxText").textContent,
  }));
}

// The native renderer's run of `ticks` ticks: its summary and its picture's pixels.
export function Render(renderer, values, ticks, extra = []) {
  const folder = mkdtempSync(join(tmpdir(), "orbilux-render-"));
  try {
    const picture = join(folder, "picture.bmp");
    const args = [...extra, "--json", "--png", picture];
    if (ticks !== null) {
      args.unshift("--ticks", String(ticks));
    }
    const run = spawnSync(renderer, [...args, ...(values.length ? ["--", ...values] : [])], { encoding: "utf8" });
    if (run.status !== 0 && run.status !== 1) {
      throw new Error(`orbilux-render ${args.join(" ")} failed (${run.status}): ${run.stderr}`);
    }
    return { status: run.status, summary: JSON.parse(run.stdout), ...ReadBmp(picture) };
  } finally {
    rmSync(folder, { recursive: true, force: true });
  }
}

// How many pixels differ, and where the first does.
export function PixelDifference(a, b) {
  let count = 0;
  let first = -1;
  for (let i = 0; i < a.length; i += 4) {
    if (a[i] !== b[i] || a[i + 1] !== b[i + 1] || a[i + 2] !== b[i + 2] || a[i + 3] !== b[i + 3]) {
      if (first < 0) {
        first = i / 4;
      }
      ++count;
    }
  }
  return a.length === b.length ? { count, first: first < 0 ? null : [first % 800, Math.floor(first / 800)] } : { count: Infinity };
}

// A value as the window's "0.00" formats write it: the exact value rounded half away from
// zero (toFixed's rule), no minus sign before a value that rounds to zero.
export function Fixed(value, places, separator = ".") {
  const text = value.toFixed(places);
  return (/^-0\.?0*$/.test(text) ? text.slice(1) : text).replace(".", separator);
}
