// SPDX-License-Identifier: MIT
// The page as an installed app: Chromium finds nothing against installing it, it works
// with its server gone once visited, and it takes a new build when one is served. Each
// test in a browser context of its own (its own service workers and caches), on a server of
// its own that it can stop or give another build.
import { spawnSync } from "node:child_process";
import { mkdtempSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { LaunchBrowser } from "./Browser.mjs";
import { ListBuild } from "../pack-page.mjs";
import { Serve } from "../serve.mjs";
import { CanvasPixels, OpenPage, PageReady, PixelDifference, Render, RunTicks, Texts } from "./PageSupport.mjs";

function Check(condition, what) {
  if (!condition) {
    throw new Error(what);
  }
}

// The page of `folder` in a new context, on a server of its own, until `test` ends.
async function InContext(browser, folder, test) {
  const server = await Serve(folder, 0);
  const context = await browser.createBrowserContext();
  try {
    await test({ context, server, address: `http://127.0.0.1:${server.address().port}/` });
  } finally {
    await context.close();
    server.closeAllConnections();
    server.close();
  }
}

// The page opened, and its service worker in control with every file of the build kept.
async function VisitOnce(context, address) {
  const page = await OpenPage(context, address);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
  return page;
}

function CacheNames(page) {
  return page.evaluate(() => caches.keys());
}

// The built page's files as packed, without the compressed copies, so that the server
// gives each as it is.
function PlainFiles(folder) {
  const names = readdirSync(folder).filter((name) => !/\.(br|gz)$/.test(name));
  return new Map(names.map((name) => [name, readFileSync(join(folder, name))]));
}

function WriteFiles(folder, files) {
  for (const name of readdirSync(folder)) {
    rmSync(join(folder, name));
  }
  for (const [name, bytes] of files) {
    writeFileSync(join(folder, name), bytes);
  }
}

// The width and height a PNG's header gives.
function PngSize(bytes) {
  return `${bytes.readUInt32BE(16)}x${bytes.readUInt32BE(20)}`;
}

// `table` the window's component table (ComponentTable.mjs): the start boxes and their texts.
export function OfflineTests(pageFolder, renderer, table) {
  const { startBoxes: StartBoxes, startTexts: WindowValues } = table;
  return {
    async "Chromium finds nothing against installing the page, and its icons are the sizes they claim"() {
      const manifest = JSON.parse(readFileSync(join(pageFolder, "orbilux.webmanifest"), "utf8"));
      for (const icon of manifest.icons.filter((i) => i.type === "image/png")) {
        const size = PngSize(readFileSync(join(pageFolder, icon.src)));
        Check(size === icon.sizes, `${icon.src} is ${size}, the manifest says ${icon.sizes}`);
      }
      Check(
        manifest.icons.some((i) => i.purpose === "maskable" && i.sizes === "512x512"),
        "a maskable icon of 512 pixels"
      );
      // In a profile's own context: Chromium installs nothing from an incognito one, as a
      // new context is.
      const browserOfItsOwn = await LaunchBrowser();
      const server = await Serve(pageFolder, 0);
      try {
        const page = await VisitOnce(browserOfItsOwn, `http://127.0.0.1:${server.address().port}/`);
        const session = await page.createCDPSession();
        const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
        Check(installabilityErrors.length === 0, `installability errors: ${JSON.stringify(installabilityErrors)}`);
        const { errors } = await session.send("Page.getAppManifest");
        Check(errors.length === 0, `the manifest's errors: ${JSON.stringify(errors)}`);
      } finally {
        await browserOfItsOwn.close();
        server.closeAllConnections();
        server.close();
      }
    },

    async "with its server gone after a first visit the page opens, Run draws the trace and an opened picture sets the boxes"(browser) {
      const folder = mkdtempSync(join(tmpdir(), "orbilux-offline-"));
      try {
        const picture = join(folder, "saved.png");
        const saved = ["250", "250", "0", "0", "1", "0.3", "120", "40", "90", "30", "9.1", "-0.3"];
        const run = spawnSync(renderer, ["--ticks", "100", "--png", picture, "--", ...saved]);
        Check(run.status === 0, "the renderer wrote its picture");
        await InContext(browser, pageFolder, async ({ context, server, address }) => {
          await VisitOnce(context, address);
          server.closeAllConnections();
          server.close();
          for (const query of ["", `?values=${encodeURIComponent(WindowValues.join(" "))}`]) {
            const page = await OpenPage(context, address, query);
            await RunTicks(page, 5000);
            const difference = PixelDifference(await CanvasPixels(page), Render(renderer, WindowValues, 5000).pixels);
            Check(difference.count === 0, `offline '${query}': ${difference.count} pixels differ from the renderer's`);
            await (await page.$("#PictureFile")).uploadFile(picture);
            await page.waitForFunction(() => document.getElementById("A1").value === "250");
            const boxes = await Texts(page, StartBoxes);
            Check(JSON.stringify(boxes) === JSON.stringify(saved), `offline '${query}': the opened picture's boxes ${boxes}`);
          }
        });
      } finally {
        rmSync(folder, { recursive: true, force: true });
      }
    },

    async "a new build served is installed beside the old, offered, and taken on the reload: the old cache goes"(browser) {
      const site = mkdtempSync(join(tmpdir(), "orbilux-builds-"));
      try {
        const first = PlainFiles(pageFolder);
        const firstBuild = ListBuild(first);
        const second = new Map(first);
        second.set("index.html", Buffer.from(first.get("index.html").toString().replace("</body>", "<!-- the second build --></body>")));
        const secondBuild = ListBuild(second);
        // A server caught half-way: the second build's service worker, the first's page.
        const mixed = new Map(first);
        mixed.set("service-worker.js", second.get("service-worker.js"));
        const isSecond = (page) => page.evaluate(() => document.documentElement.outerHTML.includes("the second build"));
        WriteFiles(site, first);
        await InContext(browser, site, async ({ context, address }) => {
          const page = await VisitOnce(context, address);
          const cachePrefix = `orbilux ${address} `;
          Check((await CacheNames(page)).join() === cachePrefix + firstBuild, "the first build's cache");

          WriteFiles(site, mixed);
          const outcome = await page.evaluate(async () => {
            const registration = await navigator.serviceWorker.getRegistration();
            await registration.update();
            const installing = registration.installing;
            return new Promise((resolve) => {
              installing.addEventListener("statechange", () => {
                if (installing.state !== "installing") {
                  resolve(installing.state);
                }
              });
            });
          });
          Check(outcome === "redundant", `a mixed build is not installed (${outcome})`);
          Check((await CacheNames(page)).join() === cachePrefix + firstBuild, "a mixed build leaves the first build's cache");

          WriteFiles(site, second);
          // Revisited, and once more with the second build waiting: each time the first
          // build, and the offer of the second.
          for (const visit of ["the revisit", "a reload not asked for by the offer"]) {
            await page.reload();
            Check(!(await isSecond(page)), `${visit} shows the first build`);
            await page.waitForSelector("#NewVersion button");
          }
          await Promise.all([page.waitForNavigation(), page.click("#NewVersion button")]);
          Check(await isSecond(page), "the second build after its reload");
          await PageReady(page);
          Check((await CacheNames(page)).join() === cachePrefix + secondBuild, "the second build's cache alone");
          Check((await page.$("#NewVersion")) === null, "no offer once taken");
        });
      } finally {
        rmSync(site, { recursive: true, force: true });
      }
    },
  };
}

