// SPDX-License-Identifier: MIT
// PNG files an attacker would hand the page, beside sound ones: decompression bombs in each
// kind of compressed text chunk, under the recipe's key and under another, and a recipe
// whose check sum is wrong. Each with what opening it must give: the boxes' texts or the
// error box's text.
import { createDeflate, deflateSync, gzipSync } from "node:zlib";

export const RecipeValues = ["250", "250", "0", "0", "1", "0.3", "120", "40", "90", "30", "9.1", "0.3"];
const Values = RecipeValues.join(" ");

// The CRC-32 of PNG's chunks is gzip's: a gzip member ends with its data's, then its size.
// (Debian 12's Node.js 18 has no zlib.crc32.)
function Crc32(bytes) {
  const member = gzipSync(bytes, { level: 0 });
  return member.readUInt32LE(member.length - 8);
}

function Chunk(type, data) {
  const typed = Buffer.concat([Buffer.from(type, "latin1"), data]);
  const length = Buffer.alloc(4);
  length.writeUInt32BE(data.length);
  const crc = Buffer.alloc(4);
  crc.writeUInt32BE(Crc32(typed));
  return Buffer.concat([length, typed, crc]);
}

const Signature = Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]);
const Header = Chunk("IHDR", Buffer.from([0, 0, 0, 1, 0, 0, 0, 1, 8, 0, 0, 0, 0]));
const Image = Chunk("IDAT", deflateSync(Buffer.from([0, 0])));
const End = Chunk("IEND", Buffer.alloc(0));

function Png(...chunks) {
  return Buffer.concat([Signature, Header, ...chunks, Image, End]);
}

const Text = (key, text) => Chunk("tEXt", Buffer.from(`${key}\0${text}`, "latin1"));
const Ztxt = (key, stream) => Chunk("zTXt", Buffer.concat([Buffer.from(`${key}\0\0`, "latin1"), stream]));
const Itxt = (key, stream) => Chunk("iTXt", Buffer.concat([Buffer.from(`${key}\0\x01\0en\0\0`, "latin1"), stream]));

// A zlib stream of `bytes` zero bytes, made a piece at a time.
export async function ZeroBomb(bytes) {
  const deflate = createDeflate({ level: 9 });
  const parts = [];
  deflate.on("data", (part) => parts.push(part));
  const piece = Buffer.alloc(1 << 24);
  for (let left = bytes; left > 0; left -= piece.length) {
    if (!deflate.write(piece.subarray(0, Math.min(left, piece.length)))) {
      await new Promise((resolve) => deflate.once("drain", resolve));
    }
  }
  await new Promise((resolve) => deflate.end(resolve));
  return Buffer.concat(parts);
}

function Damaged(what) {
  return `cannot read the recipe of 'picture.png': the PNG is damaged: ${what}.`;
}

// The pictures, their bombs inflating to `bombBytes` each.
export async function HostilePictures(bombBytes) {
  const bomb = await ZeroBomb(bombBytes);
  const badCrc = Ztxt("Orbilux Values", deflateSync(Values));
  badCrc[badCrc.length - 1] ^= 1;
  const longer = `its 'Orbilux Values' text is longer than 4096 bytes`;
  return [
    { what: "a zTXt recipe", bytes: Png(Ztxt("Orbilux Values", deflateSync(Values))), values: RecipeValues },
    { what: "an iTXt recipe", bytes: Png(Itxt("Orbilux Values", deflateSync(Values))), values: RecipeValues },
    { what: "a zTXt recipe bomb", bytes: Png(Ztxt("Orbilux Values", bomb)), message: Damaged(longer) },
    { what: "an iTXt recipe bomb", bytes: Png(Itxt("Orbilux Values", bomb)), message: Damaged(longer) },
    {
      what: "a short recipe stream past the longest text",
      bytes: Png(Ztxt("Orbilux Values", deflateSync(Buffer.alloc(1 << 22, "1"), { level: 9 }))),
      message: Damaged(longer),
    },
    {
      what: "a Comment bomb before a recipe",
      bytes: Png(Ztxt("Comment", bomb), Itxt("Comment", bomb), Text("Orbilux Values", Values)),
      values: RecipeValues,
    },
    { what: "a zTXt recipe with a bad check sum", bytes: Png(badCrc), message: Damaged("a text chunk fails its check sum") },
    {
      what: "a broken zTXt recipe",
      bytes: Png(Ztxt("Orbilux Values", Buffer.from("not zlib at all"))),
      message: Damaged("its 'Orbilux Values' text does not decompress"),
    },
  ];
}
