// SPDX-License-Identifier: MIT
// The page's inflating of a compressed recipe text, in Node's own DecompressionStream.
//   node --test web/tests/recipe-png.test.mjs
import assert from "node:assert/strict";
import { test } from "node:test";
import { deflateSync } from "node:zlib";
import { InflatedStart } from "../page/recipe-png.js";
import { ZeroBomb } from "./HostilePictures.mjs";

const Limit = 4096;

test("a stream inflates to its end, or stops one byte past the limit", async () => {
  const text = "250 250 0 0 1 0.3 120 40 90 30 9.1 0.3";
  const cases = [
    { what: "a recipe", stream: deflateSync(text), text: Buffer.from(text), ended: true },
    { what: "exactly the limit", stream: deflateSync(Buffer.alloc(Limit, "7")), text: Buffer.alloc(Limit, "7"), ended: true },
    { what: "256 MiB of zeros", stream: await ZeroBomb(1 << 28), text: Buffer.alloc(Limit + 1), ended: false },
    { what: "cut short", stream: deflateSync(Buffer.alloc(Limit, "7")).subarray(0, 10), ended: false },
    { what: "not zlib", stream: Buffer.from("not zlib at all"), text: Buffer.alloc(0), ended: false },
  ];
  for (const { what, stream, text: expected, ended } of cases) {
    const inflated = await InflatedStart(new Uint8Array(stream), Limit);
    assert.equal(inflated.ended, ended, what);
    if (expected) {
      assert.deepEqual(Buffer.from(inflated.text), expected, what);
    }
    assert.ok(inflated.text.length <= Limit + 1, what);
  }
});
