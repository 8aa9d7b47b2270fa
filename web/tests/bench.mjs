// SPDX-License-Identifier: MIT
// The web page's speed in headless Chromium, as ratios of two things run in one go: the
// running page's ticks per second against the same WebAssembly tick in a tight loop in the
// same browser; the main thread's long tasks (over 50 ms) during the run; the delay of a
// click on Stop; the pictures drawn per second; the first picture after opening the page.
// Then the same WebAssembly tick against the same software tick run natively: the program of
// bench/bare_tick_bench.cpp, built with the software tick (the preset portable-release) and
// named by ORBILUX_NATIVE_BARE_TICK (make bench-web does both), run turn about with it.
//   [ORBILUX_NATIVE_BARE_TICK=PROGRAM] node web/tests/bench.mjs PAGE_FOLDER [SECONDS]
import { execFile } from "node:child_process";
import { promisify } from "node:util";
import { Serve } from "../serve.mjs";
import { LaunchBrowser } from "./Browser.mjs";
import { InstallHooks, OpenPage, SetStartTexts } from "./PageSupport.mjs";

const [pageFolder, secondsText] = process.argv.slice(2);
const seconds = Number(secondsText ?? 4);
const nativeBareTick = process.env.ORBILUX_NATIVE_BARE_TICK;
const NativeRounds = 5;
const server = await Serve(pageFolder, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await LaunchBrowser();

// The start boxes and their texts as the page opens, from the core.
const { startBoxes, startTexts } = await OpenPage(browser, address).then(async (page) => {
  const facts = await page.evaluate(() => window.OrbiluxPage.facts);
  await page.close();
  return facts;
});
const traces = [
  { what: "the window's values", values: startTexts },
  { what: "a trace that keeps moving (CV 0)", values: startTexts.map((v, i) => (startBoxes[i].startsWith("CV") ? "0" : v)) },
];

// One run of the page for `seconds`, measured in the page: its ticks per second from the
// worker's own clock, the pictures drawn per second, the long tasks, and a click on Stop.
async function RunningPage(seconds) {
  const wait = (ms) => new Promise((resolve) => setTimeout(resolve, ms));
  const frames = window.OrbiluxPage.frames;
  document.getElementById("Button1").click();
  await wait(300); // past the start
  const from = frames.length;
  const longBefore = window.longTasks.length;
  await wait(seconds * 1000);
  const to = frames.length - 1;
  const stopped = window.OrbiluxPage.StopAfter(0);
  const clicked = performance.now();
  document.getElementById("Button2").click();
  const handled = performance.now();
  await stopped;
  const ended = performance.now();
  const first = frames[from];
  const last = frames[to];
  return {
    ticksPerSecond: ((last.ticks - first.ticks) / (last.at - first.at)) * 1000,
    picturesPerSecond: ((to - from) / (last.drawn - first.drawn)) * 1000,
    longTasks: window.longTasks.slice(longBefore),
    clickHandled: handled - clicked,
    runEnded: ended - clicked,
  };
}

async function Measure(trace, showValues) {
  const page = await browser.newPage();
  await page.setBypassCSP(true);
  await page.evaluateOnNewDocument(() => {
    window.longTasks = [];
    new PerformanceObserver((list) => window.longTasks.push(...list.getEntries().map((entry) => entry.duration))).observe({
      type: "longtask",
      buffered: true,
    });
  });
  await page.goto(address, { waitUntil: "domcontentloaded" });
  await InstallHooks(page);
  // Run as soon as the page is ready: the first picture is the cleared one of this run.
  await page.evaluate(() => document.getElementById("Button1").click());
  await page.waitForFunction(() => window.OrbiluxPage.firstPicture !== null);
  const firstPicture = await page.evaluate(() => window.OrbiluxPage.firstPicture);
  await page.evaluate(() => document.getElementById("Button2").click());
  await page.waitForFunction(() => document.getElementById("Button2").disabled);

  await SetStartTexts(page, trace.values);
  if (showValues) {
    await page.click("#ShowValues");
  }
  // Bare, running, bare, running: a load on the machine that drifts weighs on both alike.
  const bare = [];
  const runs = [];
  for (let round = 0; round < 2; ++round) {
    bare.push(await page.evaluate((s) => window.OrbiluxPage.BareTicksPerSecond(s), seconds / 2));
    runs.push(await page.evaluate(RunningPage, seconds / 2));
  }
  await page.close();
  const mean = (values) => values.reduce((sum, value) => sum + value, 0) / values.length;
  return {
    bare: mean(bare),
    firstPicture,
    ticksPerSecond: mean(runs.map((run) => run.ticksPerSecond)),
    picturesPerSecond: mean(runs.map((run) => run.picturesPerSecond)),
    longTasks: runs.flatMap((run) => run.longTasks),
    clickHandled: Math.max(...runs.map((run) => run.clickHandled)),
    runEnded: Math.max(...runs.map((run) => run.runEnded)),
  };
}

const rows = [];
for (const trace of traces) {
  for (const showValues of [false, true]) {
    const m = await Measure(trace, showValues);
    rows.push([
      `${trace.what}, ON ${showValues ? "ticked" : "not ticked"}`,
      `${(m.bare / 1e6).toFixed(1)} M/s`,
      `${(m.ticksPerSecond / 1e6).toFixed(1)} M/s`,
      (m.ticksPerSecond / m.bare).toFixed(2),
      `${m.longTasks.length} (${m.longTasks.length ? Math.max(...m.longTasks).toFixed(0) + " ms" : "-"})`,
      `${m.clickHandled.toFixed(1)} / ${m.runEnded.toFixed(1)} ms`,
      m.picturesPerSecond.toFixed(1),
      `${m.firstPicture.toFixed(0)} ms`,
    ]);
  }
}

// The native program's bare tick from the same texts for the same time: its ticks per second.
async function NativeBareTicksPerSecond(texts, seconds) {
  const { stdout } = await promisify(execFile)(nativeBareTick, [String(seconds), ...texts]);
  const rate = Number.parseFloat(stdout);
  if (!(rate > 0) || !stdout.includes("the software tick")) {
    throw new Error(`${nativeBareTick} printed no rate of the software tick (the preset portable-release builds it): ${JSON.stringify(stdout)}`);
  }
  return rate;
}

// WebAssembly, native, WebAssembly, native...: the medians of the rates and of the rounds' ratios.
async function AgainstNative(trace, query) {
  const page = await OpenPage(browser, address, query);
  await SetStartTexts(page, trace.values);
  const wasm = [];
  const native = [];
  for (let round = 0; round < NativeRounds; ++round) {
    wasm.push(await page.evaluate((s) => window.OrbiluxPage.BareTicksPerSecond(s), seconds / 2));
    native.push(await NativeBareTicksPerSecond(trace.values, seconds / 2));
  }
  await page.close();
  const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];
  return { wasm: median(wasm), native: median(native), ratio: median(wasm.map((rate, i) => rate / native[i])) };
}

const nativeRows = [];
if (nativeBareTick) {
  // The module this browser loads, with WebAssembly's vector instructions, and the one for a
  // browser without them (no goal: no current browser takes it).
  for (const trace of traces) {
    for (const [module, query] of [["vector", ""], ["scalar", "?module=scalar"]]) {
      const m = await AgainstNative(trace, query);
      nativeRows.push([
        trace.what,
        module,
        `${(m.wasm / 1e6).toFixed(2)} M/s`,
        `${(m.native / 1e6).toFixed(2)} M/s`,
        m.ratio.toFixed(2),
        query ? "" : `goal >= 0.30  ${m.ratio >= 0.3 ? "met" : "NOT MET"}`,
      ]);
    }
  }
}
await browser.close();
server.close();

function PrintTable(header, rows) {
  const widths = header.map((title, i) => Math.max(title.length, ...rows.map((row) => row[i].length)));
  const line = (cells) => cells.map((cell, i) => cell.padEnd(widths[i])).join("  ").trimEnd();
  console.log(line(header));
  for (const row of rows) {
    console.log(line(row));
  }
}

const header = [
  "trace",
  "bare tick",
  "running page",
  "page / bare",
  "long tasks",
  "Stop: handled / run ended",
  "pictures/s",
  "first picture",
];
console.log(`Web page in headless Chromium, ${seconds} s per trace, bare and running alternately (bare tick: the same WebAssembly tick in a tight loop in a worker; Stop: the slowest of two)`);
PrintTable(header, rows);
console.log();
if (nativeBareTick) {
  console.log(`The bare tick in WebAssembly against the same software tick run natively (${nativeBareTick}), turn about, ${NativeRounds} times ${seconds / 2} s each; medians`);
  PrintTable(["trace", "module", "WebAssembly tick", "native software tick", "WebAssembly / native", "goal"], nativeRows);
} else {
  console.log("The bare tick in WebAssembly against the native software tick: not measured, ORBILUX_NATIVE_BARE_TICK names no program (make bench-web builds it and names it)");
}
