// SPDX-License-Identifier: MIT
// A picture's recipe in its PNG's text chunks, the keys both programs write and read
// ("Orbilux Values", "Orbilux Ticks", "Software"): put into the canvas's PNG; and the
// inflating of a compressed one for the core's reader, which has no zlib here.
const Signature = [137, 80, 78, 71, 13, 10, 26, 10];
const FeedBytes = 1024; // at most about a megabyte of text, deflate's ratio being 1032 to 1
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
export function WithTexts(png, keysAndTexts) {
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

// The start of a zlib stream's text: no more than `limit` + 1 bytes of it, and whether the
// stream ended within them. Fed to the decompressor a little at a time and read as it comes,
// so that a short stream that inflates to gigabytes costs no more than what is kept.
export async function InflatedStart(compressed, limit) {
  const stream = new DecompressionStream("deflate");
  const writer = stream.writable.getWriter();
  const reader = stream.readable.getReader();
  const feeding = (async () => {
    for (let at = 0; at < compressed.length; at += FeedBytes) {
      await writer.write(compressed.subarray(at, at + FeedBytes));
    }
    await writer.close();
  })();
  feeding.catch(() => {}); // a damaged stream fails the reading too
  const text = new Uint8Array(limit + 1);
  let size = 0;
  try {
    for (;;) {
      const { done, value } = await reader.read();
      if (done) {
        return { text: text.subarray(0, size), ended: true };
      }
      const kept = Math.min(value.length, text.length - size);
      text.set(value.subarray(0, kept), size);
      size += kept;
      if (size === text.length) {
        reader.cancel().catch(() => {});
        return { text, ended: false };
      }
    }
  } catch {
    return { text: text.subarray(0, size), ended: false };
  }
}
