// SPDX-License-Identifier: MIT
// Headless Chromium for the page's tests and bench, driven through puppeteer-core: the
// browser the machine has (ORBILUX_CHROMIUM, else chromium or chromium-browser on PATH),
// in a new empty profile that talks to nothing but the page's server.
import { execFileSync } from "node:child_process";
import { mkdtempSync, rmSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import puppeteer from "puppeteer-core";

function ChromiumPath() {
  if (process.env.ORBILUX_CHROMIUM) {
    return process.env.ORBILUX_CHROMIUM;
  }
  for (const name of ["chromium", "chromium-browser", "google-chrome"]) {
    try {
      return execFileSync("sh", ["-c", `command -v ${name}`], { encoding: "utf8" }).trim();
    } catch {
      // not this one
    }
  }
  throw new Error("no Chromium found: install it (bash scripts/setup.sh web) or set ORBILUX_CHROMIUM");
}

// A browser in a language ("en-US", "de-DE"); close() also removes its profile.
export async function LaunchBrowser({ language = "en-US", width = 1024, height = 700 } = {}) {
  const profile = mkdtempSync(join(tmpdir(), "orbilux-chromium-"));
  const args = [
    "--headless",
    "--disable-gpu",
    "--disable-quic",
    "--no-first-run",
    "--disable-background-networking",
    "--disable-component-update",
    "--disable-sync",
    "--disable-extensions",
    "--disable-default-apps",
    "--mute-audio",
    `--user-data-dir=${profile}`,
    `--lang=${language}`,
    `--accept-lang=${language}`,
    `--window-size=${width},${height}`,
  ];
  if (process.getuid?.() === 0) {
    args.push("--no-sandbox"); // Chromium refuses to run its sandbox as root
  }
  const browser = await puppeteer.launch({
    executablePath: ChromiumPath(),
    headless: true,
    args,
    ignoreDefaultArgs: ["--enable-automation"],
    defaultViewport: { width, height, deviceScaleFactor: 1 },
    env: { ...process.env, LANGUAGE: language.replace("-", "_"), LANG: `${language.replace("-", "_")}.UTF-8` },
  });
  const close = browser.close.bind(browser);
  browser.close = async () => {
    await close();
    rmSync(profile, { recursive: true, force: true });
  };
  return browser;
}
