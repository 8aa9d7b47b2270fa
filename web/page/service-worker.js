// SPDX-License-Identifier: MIT
// The page kept for use offline: every file of its build in a cache named by the build's
// content, each request of the page answered from it, the network only for what the build
// lacks. A new build is a new copy of this file (its list below differs): the browser
// installs it beside the running one, and it takes over when the page asks it to (the page
// offers a reload) or when no page of the old build is open; then the old caches go. A
// module worker (offline.js registers it so), for the check it shares with the page's worker.
import { RunsVectorInstructions } from "./vector-instructions.js";

// Written by the packing of the page: the build's name (a hash of all its files) and each
// file with the start of its content's SHA-256.
const Build = { name: "", files: [] };

// Kept: the files of the page, and of the two modules the one this browser runs. Not the
// install icons, which only the browser's installing asks for, nor the other module: a first
// visit that is all the page needs offline.
const OtherModule = RunsVectorInstructions() ? /^orbilux\.[0-9a-f]{16}\./ : /^orbilux-simd\./;
const Kept = Build.files.filter(([name]) => !OtherModule.test(name) && !name.endsWith(".png"));

// The scope in the name: another copy of the page in another folder of the same server
// keeps its own caches.
const CachePrefix = `orbilux ${self.registration.scope} `;
const CacheName = CachePrefix + Build.name;

async function Hex(buffer) {
  const digest = new Uint8Array(await crypto.subtle.digest("SHA-256", buffer));
  return [...digest].map((byte) => byte.toString(16).padStart(2, "0")).join("");
}

// A build's file, refused unless it is this build's: a server half-way through taking a new
// build would otherwise leave a mixed page in the cache. The copy the browser holds already
// (the page has just fetched most of them) when its hash is right, else the server's as it
// is now, so that a first visit does not ask for every file twice.
async function Fetched(name, hash) {
  for (const cache of ["force-cache", "no-cache"]) {
    const response = await fetch(name, { cache });
    if (!response.ok) {
      throw new Error(`${name}: ${response.status}`);
    }
    if ((await Hex(await response.clone().arrayBuffer())).startsWith(hash)) {
      return response;
    }
  }
  throw new Error(`${name} is not the one of build ${Build.name}`);
}

self.addEventListener("install", (event) => {
  event.waitUntil(
    (async () => {
      const responses = await Promise.all(Kept.map(([name, hash]) => Fetched(name, hash)));
      const cache = await caches.open(CacheName);
      await Promise.all(Kept.map(([name], i) => cache.put(name, responses[i])));
    })()
  );
});

self.addEventListener("activate", (event) => {
  event.waitUntil(
    (async () => {
      for (const name of await caches.keys()) {
        if (name.startsWith(CachePrefix) && name !== CacheName) {
          await caches.delete(name);
        }
      }
      await self.clients.claim();
    })()
  );
});

// The page, having offered the new build's reload and been told yes.
self.addEventListener("message", (event) => {
  if (event.data?.type === "takeOver") {
    self.skipWaiting();
  }
});

// The page's own address, with or without index.html and with any query (a link's values),
// is the cached index.html.
function CacheKey(request) {
  const url = new URL(request.url);
  const page = url.origin + url.pathname;
  if (request.mode === "navigate" && (page === self.registration.scope || page === `${self.registration.scope}index.html`)) {
    return "index.html";
  }
  return request;
}

self.addEventListener("fetch", (event) => {
  const request = event.request;
  if (request.method !== "GET" || !request.url.startsWith(self.registration.scope)) {
    return;
  }
  event.respondWith(
    (async () => {
      const cache = await caches.open(CacheName);
      return (await cache.match(CacheKey(request), { ignoreVary: true })) ?? fetch(request);
    })()
  );
});
