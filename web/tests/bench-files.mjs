// SPDX-License-Identifier: MIT
// What hostile pictures and a first visit cost the page in headless Chromium, as ratios of
// two things measured in one go: each decompression bomb (2 GiB of text in a 2.1 MB PNG) and
// a recipe with a bad check sum opened, against a sound picture opened on the same page,
// in the time until the answer, the main thread's busy time (puppeteer's TaskDuration) and
// the renderer processes' peak memory (VmHWM); then the bytes of a first visit, as the
// DevTools protocol counts them (encodedDataLength) and as the server wrote them.
//   node web/tests/bench-files.mjs PAGE_FOLDER [BOMB_MIB]   (2048 by default)
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { Serve } from "../serve.mjs";
import { LaunchBrowser } from "./Browser.mjs";
import { HostilePictures } from "./HostilePictures.mjs";
import { OpenPage, PageReady, SetStartTexts } from "./PageSupport.mjs";

const [pageFolder, bombMibText = "2048"] = process.argv.slice(2);
const bombBytes = Number(bombMibText) * 2 ** 20;
if (!pageFolder || !(bombBytes > 0)) {
  console.error("usage: node web/tests/bench-files.mjs PAGE_FOLDER [BOMB_MIB]");
  process.exit(2);
}
const server = await Serve(pageFolder, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await LaunchBrowser();

// The processes below `pid`, the browser's renderers among them.
function Descendants(pid) {
  const children = new Map();
  for (const entry of readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = readFileSync(`/proc/${entry}/stat`, "utf8");
      const parent = Number(stat.slice(stat.lastIndexOf(")") + 2).split(" ")[1]);
      children.set(parent, [...(children.get(parent) ?? []), Number(entry)]);
    } catch {
      // ended meanwhile
    }
  }
  const all = [];
  const visit = (id) => (children.get(id) ?? []).forEach((child) => (all.push(child), visit(child)));
  visit(pid);
  return all;
}

// The renderers' peak resident memory, in MB, summed.
function RendererPeak() {
  let kilobytes = 0;
  for (const pid of Descendants(browser.process().pid)) {
    try {
      if (readFileSync(`/proc/${pid}/cmdline`, "utf8").includes("--type=renderer")) {
        kilobytes += Number(/VmHWM:\s+(\d+)/.exec(readFileSync(`/proc/${pid}/status`, "utf8"))[1]);
      }
    } catch {
      // ended meanwhile
    }
  }
  return kilobytes / 1024;
}

// One picture opened on a page whose boxes hold `startTexts`: the milliseconds until the
// boxes or the error box show an answer, the main thread's busy time in them, and the
// renderers' peak memory after it.
async function Open(page, startTexts, file, picture) {
  writeFileSync(file, picture.bytes);
  await SetStartTexts(page, startTexts);
  const busyBefore = (await page.metrics()).TaskDuration;
  const start = performance.now();
  await (await page.$("#PictureFile")).uploadFile(file);
  await page.waitForFunction(
    (a1) => document.getElementById("ErrorBox").open || document.getElementById("A1").value !== a1,
    { polling: "raf" },
    startTexts[0]
  );
  const took = performance.now() - start;
  const busy = ((await page.metrics()).TaskDuration - busyBefore) * 1000;
  if (await page.evaluate(() => document.getElementById("ErrorBox").open)) {
    await page.keyboard.press("Enter");
  }
  return { took, busy, peak: RendererPeak() };
}

const folder = mkdtempSync(join(tmpdir(), "orbilux-bench-files-"));
const rows = [];
try {
  const pictures = await HostilePictures(bombBytes);
  const sound = pictures.find((p) => p.what === "a zTXt recipe");
  const hostile = pictures.filter((p) => /bomb|check sum/.test(p.what));
  const page = await OpenPage(browser, address);
  const startTexts = await page.evaluate(() => window.OrbiluxPage.facts.startTexts);
  const file = join(folder, "picture.png");
  await Open(page, startTexts, file, sound); // past the first opening's loading
  const base = await Open(page, startTexts, file, sound);
  for (const picture of hostile) {
    const m = await Open(page, startTexts, file, picture);
    rows.push([
      `${picture.what} (${(picture.bytes.length / 1e6).toFixed(1)} MB)`,
      `${m.took.toFixed(0)} ms`,
      `${(m.took / base.took).toFixed(2)}`,
      `${(m.busy / Math.max(base.busy, 1)).toFixed(2)}`,
      `${m.peak.toFixed(0)} MB`,
      `${(m.peak / base.peak).toFixed(2)}`,
    ]);
  }
  const against = `${base.took.toFixed(0)} ms, renderers' peak ${base.peak.toFixed(0)} MB`;
  console.log(`Opening a picture on the page, against a sound one (${against}):`);
  console.log(["picture", "answered in", "time ratio", "busy ratio", "renderers' peak", "memory ratio"].join(" | "));
  for (const row of rows) {
    console.log(row.join(" | "));
  }
  await page.close();
} finally {
  rmSync(folder, { recursive: true, force: true });
}

// A first visit with an empty cache: the protocol's count of each response's bytes, the
// worker's among them, and the server's count of what it wrote.
const context = await browser.createBrowserContext();
const page = await context.newPage();
const names = new Map();
const encoded = [];
const watch = (client) => {
  client.on("Network.responseReceived", (e) => names.set(e.requestId, e.response.url));
  client.on("Network.loadingFinished", (e) => encoded.push(e.encodedDataLength));
};
watch(page._client());
page.on("workercreated", (worker) => watch(worker.client));
const sockets = [];
server.on("connection", (socket) => sockets.push(socket));
await page.goto(address);
await PageReady(page);
await new Promise((resolve) => setTimeout(resolve, 300)); // the last responses' events
const wire = sockets.reduce((sum, socket) => sum + socket.bytesWritten, 0);
const counted = encoded.reduce((sum, n) => sum + n, 0);
const goal = `goal < 100000: ${wire < 100000 ? "met" : "NOT MET"}`;
console.log(`A first visit: ${encoded.length} requests, ${counted} bytes by encodedDataLength, ${wire} bytes written by the server (${goal})`);
await context.close();
await browser.close();
server.close();
