// SPDX-License-Identifier: MIT
// A picture's recipe in its PNG text chunks, the keys both programs write and read:
// "Orbilux Values", "Orbilux Ticks" and "Software".
"use strict";

const RecipePng = (() => {
  const Signature = [137, 80, 78, 71, 13, 10, 26, 10];
  const CrcTable = new Uint32Array(256).map((_, n) => {
    let c = n;
    for (let k = 0; k < 8; ++k) {
      c = c & 1 ? 0xedb88320 ^ (c >>> 1) : c >>> 1;
    }
    return c >>> 0;
  });

  function Crc(bytes) {
    let c = 0xffffffff;
    for (const byte of bytes) {
      c = CrcTable[(c ^ byte) & 0xff] ^ (c >>> 8);
    }
    return (c ^ 0xffffffff) >>> 0;
  }

  function Latin1(text) {
    return Uint8Array.from(text, (character) => character.charCodeAt(0) & 0xff);
  }

  function TextChunk(key, value) {
    const data = new Uint8Array([...Latin1(key), 0, ...Latin1(value)]);
    const chunk = new Uint8Array(12 + data.length);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, data.length);
    chunk.set(Latin1("tEXt"), 4);
    chunk.set(data, 8);
    view.setUint32(8 + data.length, Crc(chunk.subarray(4, 8 + data.length)));
    return chunk;
  }

  function IsPng(bytes) {
    return bytes.length >= 8 && Signature.every((byte, i) => bytes[i] === byte);
  }

  // The chunks of a PNG: type, data; null when the bytes are not a PNG.
  function Chunks(bytes) {
    if (!IsPng(bytes)) {
      return null;
    }
    const view = new DataView(bytes.buffer, bytes.byteOffset, bytes.byteLength);
    const chunks = [];
    for (let at = 8; at + 12 <= bytes.length; ) {
      const length = view.getUint32(at);
      if (at + 12 + length > bytes.length) {
        return null;
      }
      const type = String.fromCharCode(...bytes.subarray(at + 4, at + 8));
      chunks.push({ type, data: bytes.subarray(at + 8, at + 8 + length), start: at, end: at + 12 + length });
      at += 12 + length;
      if (type === "IEND") {
        return chunks;
      }
    }
    return null;
  }

  // `png` with text chunks after its header, from a list of key, text, key, text...
  function WithTexts(png, keysAndTexts) {
    const chunks = Chunks(png);
    const header = chunks[0];
    const texts = [];
    for (let i = 0; i + 1 < keysAndTexts.length; i += 2) {
      texts.push(TextChunk(keysAndTexts[i], keysAndTexts[i + 1]));
    }
    const size = texts.reduce((sum, chunk) => sum + chunk.length, 0);
    const out = new Uint8Array(png.length + size);
    out.set(png.subarray(0, header.end), 0);
    let at = header.end;
    for (const chunk of texts) {
      out.set(chunk, at);
      at += chunk.length;
    }
    out.set(png.subarray(header.end), at);
    return out;
  }

  async function Inflate(data) {
    const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The text chunks of a PNG (tEXt, zTXt and iTXt) as a list of key, text, key, text...,
  // or null when it is no PNG.
  async function ReadTexts(bytes) {
    const chunks = Chunks(bytes);
    if (chunks === null) {
      return null;
    }
    const latin1 = new TextDecoder("latin1");
    const utf8 = new TextDecoder("utf-8");
    const texts = [];
    for (const { type, data } of chunks) {
      const zero = data.indexOf(0);
      if (zero < 0 || !["tEXt", "zTXt", "iTXt"].includes(type)) {
        continue;
      }
      const key = latin1.decode(data.subarray(0, zero));
      if (type === "tEXt") {
        texts.push(key, latin1.decode(data.subarray(zero + 1)));
      } else if (type === "zTXt") {
        texts.push(key, latin1.decode(await Inflate(data.subarray(zero + 2))));
      } else {
        const compressed = data[zero + 1] === 1;
        const language = data.indexOf(0, zero + 3);
        const translated = language < 0 ? -1 : data.indexOf(0, language + 1);
        if (translated < 0) {
          continue;
        }
        const text = data.subarray(translated + 1);
        texts.push(key, utf8.decode(compressed ? await Inflate(text) : text));
      }
    }
    return texts;
  }

  return { WithTexts, ReadTexts };
})();

if (typeof module !== "undefined") {
  module.exports = RecipePng;
}
