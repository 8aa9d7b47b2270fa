// SPDX-License-Identifier: MIT
// The built page made ready to serve, from the folder the two builds wrote into a folder of
// its own: the modules (.wasm, then the .js that loads it) named by their content's hash, so
// that a browser keeps them for good and fetches a new version by its new name; the files
// that name them rewritten to; the service worker told the build's name and files, so that
// it keeps them for use offline; and a brotli and a gzip copy beside each file they shrink.
//   node web/pack-page.mjs BUILT_FOLDER PAGE_FOLDER
import { createHash } from "node:crypto";
import { mkdirSync, readFileSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { extname, join, resolve } from "node:path";
import { fileURLToPath } from "node:url";
import { brotliCompressSync, constants, gzipSync } from "node:zlib";


function Hash(bytes) {
  return createHash("sha256").update(bytes).digest("hex").slice(0, 16);
}

function Hashed(name, bytes) {
  const hash = Hash(bytes);
  const extension = extname(name);
  return `${name.slice(0, -extension.length)}.${hash}${extension}`;
}

// `name` renamed to `renamed` among `files` (name to bytes) and in those that refer to it:
// each reference is the name in quotes, and each referrer must have one.
function Rename(files, name, renamed, referrers) {
  files.set(renamed, files.get(name));
  files.delete(name);
  for (const referrer of referrers) {
    const text = files.get(referrer).toString("utf8");
    const quoted = new RegExp(`(["'])${name.replace(/[.]/g, "\\.")}\\1`, "g");
    if (!quoted.test(text)) {
      throw new Error(`${referrer} does not name ${name} in quotes: the page would not find it`);
    }
    files.set(referrer, Buffer.from(text.replace(quoted, `$1${renamed}$1`)));
  }
}

const ServiceWorker = "service-worker.js";
const BuildLine = /^const Build = .*;$/m;

// The service worker's list of the build's files, each with its content's hash, and the
// build's name, a hash of them all: a new build is a new service worker. The build's name.
export function ListBuild(files) {
  const text = files.get(ServiceWorker)?.toString("utf8") ?? "";
  if (text.match(new RegExp(BuildLine, "gm"))?.length !== 1) {
    throw new Error(`${ServiceWorker} lacks its one line "const Build = ...;" for the list of the build's files`);
  }
  const listed = [...files.keys()].filter((name) => name !== ServiceWorker).sort();
  const hashes = listed.map((name) => [name, Hash(files.get(name))]);
  const build = { name: Hash(JSON.stringify(hashes)), files: hashes };
  files.set(ServiceWorker, Buffer.from(text.replace(BuildLine, () => `const Build = ${JSON.stringify(build)};`)));
  return build.name;
}

// The page packed from `built` into `page`, whose files are written anew, so that no module
// of an earlier build is left behind.
function Pack(built, page) {
  const files = new Map(readdirSync(built).map((name) => [name, readFileSync(join(built, name))]));
  for (const module of ["orbilux-simd", "orbilux"]) {
    if (!files.has(`${module}.wasm`) || !files.has(`${module}.js`)) {
      throw new Error(`${built} lacks ${module}.wasm or ${module}.js: make web builds both modules`);
    }
    Rename(files, `${module}.wasm`, Hashed(`${module}.wasm`, files.get(`${module}.wasm`)), [`${module}.js`]);
    Rename(files, `${module}.js`, Hashed(`${module}.js`, files.get(`${module}.js`)), ["module-choice.js"]);
  }
  ListBuild(files);

  // Its files only: a folder in it is no page's, and is left, with the rest, untouched.
  mkdirSync(page, { recursive: true });
  const earlier = readdirSync(page, { withFileTypes: true });
  if (earlier.some((entry) => entry.isDirectory())) {
    throw new Error(`${page} holds folders: it is not a page's folder`);
  }
  for (const entry of earlier) {
    rmSync(join(page, entry.name));
  }
  let plain = 0;
  let packed = 0;
  for (const [name, bytes] of files) {
    writeFileSync(join(page, name), bytes);
    plain += bytes.length;
    let smallest = bytes.length;
    const brotli = { [constants.BROTLI_PARAM_QUALITY]: 11, [constants.BROTLI_PARAM_SIZE_HINT]: bytes.length };
    const copies = [
      [".br", brotliCompressSync(bytes, { params: brotli })],
      [".gz", gzipSync(bytes, { level: 9 })],
    ];
    for (const [suffix, copy] of copies) {
      if (copy.length < bytes.length) {
        writeFileSync(join(page, name + suffix), copy);
        smallest = Math.min(smallest, copy.length);
      }
    }
    packed += smallest;
  }
  console.log(`The page is in ${page}: ${files.size} files, ${plain} bytes, ${packed} compressed.`);
}

function Main(args) {
  const [built, page] = args;
  if (!built || !page || args.length > 2) {
    console.error("usage: node web/pack-page.mjs BUILT_FOLDER PAGE_FOLDER");
    process.exit(2);
  }
  try {
    Pack(built, page);
  } catch (error) {
    console.error(`cannot pack the page: ${error.message}`);
    process.exit(1);
  }
}

if (process.argv[1] && resolve(process.argv[1]) === fileURLToPath(import.meta.url)) {
  Main(process.argv.slice(2));
}
