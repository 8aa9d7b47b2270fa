// SPDX-License-Identifier: MIT
// A static file server for the built page (make web packs it): each file as the browser takes
// it, brotli, gzip or plain, from the copies made at build time; the modules, named by their
// content, cached for good, the rest revalidated. On 127.0.0.1 unless told another address.
//   node web/serve.mjs [--host HOST] [FOLDER] [PORT]
//     build/web and 8000 by default; port 0: any free; --host 0.0.0.0: every network
import { createReadStream, statSync } from "node:fs";
import { createServer } from "node:http";
import { networkInterfaces } from "node:os";
import { extname, join, normalize, resolve, sep } from "node:path";
import { fileURLToPath } from "node:url";

const Types = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript; charset=utf-8",
  ".css": "text/css; charset=utf-8",
  ".wasm": "application/wasm",
  ".svg": "image/svg+xml",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
};

// The precompressed copies beside a file, in the order they are preferred.
const Encodings = [
  { name: "br", suffix: ".br" },
  { name: "gzip", suffix: ".gz" },
];

// A file named by its content's hash (make web names the modules so) never changes.
const HashedName = /\.[0-9a-f]{16}\.[a-z]+$/;

// The codings an Accept-Encoding header takes (those with no q, or q above 0).
function AcceptedEncodings(header = "") {
  const accepted = new Set();
  for (const part of header.split(",")) {
    const [name, ...parameters] = part.trim().toLowerCase().split(";");
    const q = parameters.map((p) => p.trim()).find((p) => p.startsWith("q="));
    if (name && (!q || Number(q.slice(2)) > 0)) {
      accepted.add(name);
    }
  }
  return accepted;
}

function FileStatus(path) {
  try {
    return statSync(path);
  } catch {
    return null;
  }
}

function Answer(response, status, text, headers = {}) {
  response.writeHead(status, { "Content-Type": "text/plain; charset=utf-8", ...headers }).end(`${text}\n`);
}

function Handle(root, request, response) {
  if (request.method !== "GET" && request.method !== "HEAD") {
    Answer(response, 405, "only GET and HEAD", { Allow: "GET, HEAD" });
    return;
  }
  // The path as sent: "//x" a path here, not another host.
  if (!request.url.startsWith("/")) {
    Answer(response, 400, "bad request: the target is not a path");
    return;
  }
  const url = new URL(`http://localhost${request.url}`);
  let path;
  try {
    path = decodeURIComponent(url.pathname);
  } catch {
    Answer(response, 400, "bad request: the path is not UTF-8 in percent-encoding");
    return;
  }
  if (path.includes("\0")) {
    Answer(response, 400, "bad request: a null byte in the path");
    return;
  }
  let file = normalize(join(root, path));
  if (file !== root && !file.startsWith(root + sep)) {
    Answer(response, 403, "forbidden");
    return;
  }
  let status = FileStatus(file);
  if (status?.isDirectory()) {
    if (!url.pathname.endsWith("/")) {
      // The page's files are relative to its folder: its address ends in a slash. One slash
      // at the start, so that the address stays on this server.
      const location = `/${url.pathname.replace(/^\/+/, "")}/${url.search}`;
      Answer(response, 301, `moved to ${location}`, { Location: location });
      return;
    }
    file = join(file, "index.html");
    status = FileStatus(file);
  }
  if (!status?.isFile()) {
    Answer(response, 404, "not found");
    return;
  }
  const accepted = AcceptedEncodings(request.headers["accept-encoding"]);
  const encoding = Encodings.find((e) => accepted.has(e.name) && FileStatus(file + e.suffix)?.isFile());
  const sent = encoding ? file + encoding.suffix : file;
  const sentStatus = encoding ? statSync(sent) : status;
  const tag = `"${status.size.toString(16)}-${Math.floor(status.mtimeMs).toString(16)}${encoding ? `-${encoding.name}` : ""}"`;
  const headers = {
    "Content-Type": Types[extname(file)] ?? "application/octet-stream",
    "Cache-Control": HashedName.test(file) ? "public, max-age=31536000, immutable" : "no-cache",
    ETag: tag,
    Vary: "Accept-Encoding",
    "X-Content-Type-Options": "nosniff",
  };
  if (encoding) {
    headers["Content-Encoding"] = encoding.name;
  }
  if (request.headers["if-none-match"]?.split(",").some((t) => t.trim().replace(/^W\//, "") === tag)) {
    response.writeHead(304, headers).end();
    return;
  }
  headers["Content-Length"] = sentStatus.size;
  response.writeHead(200, headers);
  if (request.method === "HEAD") {
    response.end();
    return;
  }
  createReadStream(sent)
    .on("error", () => response.destroy())
    .pipe(response);
}

// Serves `folder` on `host`:`port`; resolves to the server once it listens.
export function Serve(folder, port = 0, host = "127.0.0.1") {
  const root = resolve(folder);
  const server = createServer((request, response) => {
    try {
      Handle(root, request, response);
    } catch (error) {
      if (!response.headersSent) {
        Answer(response, 500, `the server failed: ${error.message}`);
      } else {
        response.destroy();
      }
    }
  });
  return new Promise((done, fail) => {
    server.once("error", fail);
    server.listen(port, host, () => {
      server.off("error", fail);
      done(server);
    });
  });
}

// Why listening failed, in the user's words.
function ListenFailure(error, host, port) {
  const reasons = {
    EADDRINUSE: "the port is taken (another server?); choose another, e.g. WEB_PORT=8001",
    EACCES: "not allowed (ports below 1024 need privileges)",
    EADDRNOTAVAIL: "this machine has no such address",
    ENOTFOUND: "no such host",
  };
  return `cannot serve on ${host}:${port}: ${reasons[error.code] ?? error.message}`;
}

// The addresses to open the page at: every network's of this machine for an address that
// listens on all of them.
function Addresses(host, port) {
  const url = (address) => `http://${address.includes(":") ? `[${address}]` : address}:${port}/`;
  if (host !== "0.0.0.0" && host !== "::") {
    return [url(host)];
  }
  const all = Object.values(networkInterfaces())
    .flat()
    .filter((i) => (host === "::" || i.family === "IPv4") && !i.address.startsWith("fe80"));
  return all.map((i) => url(i.address));
}

function Main(args) {
  let host = "127.0.0.1";
  const rest = [];
  for (let i = 0; i < args.length; ++i) {
    if (args[i] === "--host") {
      host = args[++i];
    } else if (args[i].startsWith("--host=")) {
      host = args[i].slice(7);
    } else {
      rest.push(args[i]);
    }
  }
  const [folder = "build/web", portText = "8000"] = rest;
  const port = Number(portText);
  if (!host || rest.length > 2 || !Number.isInteger(port) || port < 0 || port > 65535) {
    console.error("usage: node web/serve.mjs [--host HOST] [FOLDER] [PORT]");
    process.exit(2);
  }
  if (!FileStatus(folder)?.isDirectory()) {
    console.error(`${folder} is not a folder: make web builds the page into build/web`);
    process.exit(1);
  }
  Serve(folder, port, host).then(
    (server) => {
      const at = Addresses(host, server.address().port);
      console.log(`Serving ${folder} at ${at.join(" and ")} (Ctrl+C ends)`);
    },
    (error) => {
      console.error(ListenFailure(error, host, port));
      process.exit(1);
    }
  );
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  Main(process.argv.slice(2));
}
