// SPDX-License-Identifier: MIT
// The page's server against what a browser, a user and an attacker send it, on loopback.
//   node --test web/tests/serve.test.mjs
import assert from "node:assert/strict";
import { spawn } from "node:child_process";
import { mkdirSync, mkdtempSync, rmSync, writeFileSync } from "node:fs";
import { request } from "node:http";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { after, before, test } from "node:test";
import { fileURLToPath } from "node:url";
import { gzipSync } from "node:zlib";
import { Serve } from "../serve.mjs";

const ServeScript = fileURLToPath(new URL("../serve.mjs", import.meta.url));
const folder = mkdtempSync(join(tmpdir(), "orbilux-serve-"));
const Module = "orbilux.0123456789abcdef.wasm";
let server;
let port;

before(async () => {
  writeFileSync(join(folder, "index.html"), "<p>page</p>");
  writeFileSync(join(folder, "index.html.gz"), gzipSync("<p>page</p>"));
  writeFileSync(join(folder, "index.html.br"), "brotli copy");
  writeFileSync(join(folder, Module), "module");
  mkdirSync(join(folder, "sub"));
  writeFileSync(join(folder, "sub", "index.html"), "<p>sub</p>");
  server = await Serve(folder, 0);
  port = server.address().port;
});
after(() => {
  server.close();
  rmSync(folder, { recursive: true, force: true });
});

// The raw path is sent as it is, as a hostile client would.
function Get(path, headers = {}, method = "GET") {
  return new Promise((resolve, reject) => {
    const sent = request({ host: "127.0.0.1", port, path, method, headers }, (response) => {
      const parts = [];
      response.on("data", (part) => parts.push(part));
      response.on("end", () => resolve({ status: response.statusCode, headers: response.headers, body: Buffer.concat(parts) }));
    });
    sent.on("error", reject);
    sent.end();
  });
}

test("a bad request gets its status, and the server goes on serving", async () => {
  const cases = [
    { path: "/%E0%A4%A", status: 400 },
    { path: "/%00", status: 400 },
    { path: "/../../etc/passwd", status: 404 }, // the address's own rules keep it in the folder
    { path: "/..%2f..%2fetc%2fpasswd", status: 403 },
    { path: "http://elsewhere/", status: 400 },
    { path: "/missing.js", status: 404 },
    { path: "/", method: "POST", status: 405 },
  ];
  for (const { path, method, status } of cases) {
    assert.equal((await Get(path, {}, method)).status, status, `${method ?? "GET"} ${path}`);
  }
  assert.equal((await Get("/")).status, 200);
});

test("a folder without its slash is redirected to it, on this server", async () => {
  for (const [path, location] of [
    ["/sub", "/sub/"],
    ["/sub?values=1", "/sub/?values=1"],
    ["//sub", "/sub/"], // not //sub/, which a browser takes for another host
  ]) {
    const answer = await Get(path);
    assert.equal(answer.status, 301, path);
    assert.equal(answer.headers.location, location, path);
  }
  assert.equal((await Get("/sub/")).body.toString(), "<p>sub</p>");
});

test("each file in the coding the browser takes, the modules kept for good, the rest revalidated", async () => {
  const cases = [
    { accept: "gzip, deflate, br", encoding: "br", body: "brotli copy" },
    { accept: "gzip, br;q=0", encoding: "gzip", body: "<p>page</p>" },
    { accept: "", encoding: undefined, body: "<p>page</p>" },
  ];
  for (const { accept, encoding, body } of cases) {
    const answer = await Get("/", { "Accept-Encoding": accept });
    assert.equal(answer.headers["content-encoding"], encoding, accept);
    assert.equal(answer.headers.vary, "Accept-Encoding");
    assert.equal(answer.headers["cache-control"], "no-cache");
    const text = encoding === "gzip" ? (await import("node:zlib")).gunzipSync(answer.body).toString() : answer.body.toString();
    assert.equal(text, body, accept);
    assert.equal((await Get("/", { "Accept-Encoding": accept, "If-None-Match": answer.headers.etag })).status, 304, accept);
  }
  assert.equal((await Get(`/${Module}`)).headers["cache-control"], "public, max-age=31536000, immutable");
  assert.equal((await Get(`/${Module}`)).headers["content-type"], "application/wasm");
});

// The program as make web-serve starts it: what it prints and its exit status.
function RunServer(args) {
  return new Promise((resolve) => {
    const child = spawn(process.execPath, [ServeScript, ...args]);
    let out = "";
    let err = "";
    child.stdout.on("data", (part) => {
      out += part;
      if (out.includes("\n")) {
        child.kill();
      }
    });
    child.stderr.on("data", (part) => (err += part));
    child.on("close", (status) => resolve({ status, out, err }));
  });
}

test("a taken port, a missing page and another address, each said in one line", async () => {
  const taken = await RunServer([folder, String(port)]);
  assert.equal(taken.status, 1);
  const reason = "the port is taken (another server?); choose another, e.g. WEB_PORT=8001";
  assert.equal(taken.err, `cannot serve on 127.0.0.1:${port}: ${reason}\n`);
  const missing = await RunServer([join(folder, "nothing"), "0"]);
  assert.equal(missing.status, 1);
  assert.match(missing.err, /^\S+ is not a folder: make web builds the page into build\/web\n$/);
  const elsewhere = await RunServer(["--host", "127.0.0.2", folder, "0"]);
  assert.match(elsewhere.out, /^Serving \S+ at http:\/\/127\.0\.0\.2:\d+\/ \(Ctrl\+C ends\)\n$/);
});
