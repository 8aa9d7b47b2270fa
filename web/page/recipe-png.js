// SPDX-License-Identifier: MIT
// A picture's recipe in its PNG's text chunks, the keys both programs write and read
// ("Orbilux Values", "Orbilux Ticks", "Software"): put into the canvas's PNG, and made
// readable for the core's reader, which has no zlib here, in a PNG that compressed them.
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
    return Chunk("tEXt", new Uint8Array([...Latin1(key), 0, ...Latin1(value)]));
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

  function Chunk(type, data) {
    const chunk = new Uint8Array(12 + data.length);
    const view = new DataView(chunk.buffer);
    view.setUint32(0, data.length);
    chunk.set(Latin1(type), 4);
    chunk.set(data, 8);
    view.setUint32(8 + data.length, Crc(chunk.subarray(4, 8 + data.length)));
    return chunk;
  }

  async function Inflate(data) {
    const stream = new Blob([data]).stream().pipeThrough(new DecompressionStream("deflate"));
    return new Uint8Array(await new Response(stream).arrayBuffer());
  }

  // The text chunk of a compressed one (zTXt, or iTXt with its flag set), or null for any
  // other chunk or one that does not inflate.
  async function Inflated({ type, data }) {
    const zero = data.indexOf(0);
    try {
      if (type === "zTXt" && zero > 0 && data[zero + 1] === 0) {
        return Chunk("tEXt", new Uint8Array([...data.subarray(0, zero + 1), ...(await Inflate(data.subarray(zero + 2)))]));
      }
      if (type === "iTXt" && zero > 0 && data[zero + 1] === 1 && data[zero + 2] === 0) {
        const language = data.indexOf(0, zero + 3);
        const translated = language < 0 ? -1 : data.indexOf(0, language + 1);
        if (translated > 0) {
          const head = data.slice(0, translated + 1);
          head[zero + 1] = 0; // not compressed
          return Chunk("iTXt", new Uint8Array([...head, ...(await Inflate(data.subarray(translated + 1)))]));
        }
      }
    } catch {
      // a damaged stream: the chunk is left for the reader to refuse
    }
    return null;
  }

  // `bytes` with its compressed text chunks inflated, for a reader without zlib; anything
  // that is not a whole PNG is left as it is, for the reader to say what it is.
  async function WithTextsInflated(bytes) {
    const chunks = Chunks(bytes);
    if (chunks === null) {
      return bytes;
    }
    const parts = [bytes.subarray(0, 8)];
    for (const chunk of chunks) {
      parts.push((await Inflated(chunk)) ?? bytes.subarray(chunk.start, chunk.end));
    }
    return new Uint8Array(await new Blob(parts).arrayBuffer());
  }

  return { WithTexts, WithTextsInflated };
})();

if (typeof module !== "undefined") {
  module.exports = RecipePng;
}
