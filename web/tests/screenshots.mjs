// SPDX-License-Identifier: MIT
// The README's pictures of the web page: at a desktop's width after a run with the running
// values shown, and at a phone's width, where the groups come above the picture.
//   node web/tests/screenshots.mjs PAGE_FOLDER DOCS_FOLDER
import { join } from "node:path";
import { Serve } from "../serve.mjs";
import { LaunchBrowser } from "./Browser.mjs";
import { OpenPage, RunTicks } from "./PageSupport.mjs";

const [pageFolder, docs] = process.argv.slice(2);
const server = await Serve(pageFolder, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await LaunchBrowser();
for (const view of [
  { file: "web-page.png", width: 1030, height: 630, deviceScaleFactor: 1, isMobile: false },
  { file: "web-page-phone.png", width: 390, height: 844, deviceScaleFactor: 2, isMobile: true },
]) {
  const page = await OpenPage(browser, address, "", view);
  await page.click("#ShowValues");
  await RunTicks(page, 40000);
  await page.evaluate(() => document.activeElement.blur());
  await page.screenshot({ path: join(docs, view.file) });
  await page.close();
}
await browser.close();
server.close();
