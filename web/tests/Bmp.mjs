// SPDX-License-Identifier: MIT
// The pixels of an uncompressed 24- or 32-bit BMP, as the renderer writes them: RGBA rows,
// top row first, alpha 255, so that they compare with a canvas's ImageData.
import { readFileSync } from "node:fs";

export function ReadBmp(path) {
  const bytes = readFileSync(path);
  if (bytes.toString("latin1", 0, 2) !== "BM") {
    throw new Error(`${path} is not a BMP`);
  }
  const offset = bytes.readUInt32LE(10);
  const width = bytes.readInt32LE(18);
  const rawHeight = bytes.readInt32LE(22);
  const bits = bytes.readUInt16LE(28);
  const compression = bytes.readUInt32LE(30);
  if ((bits !== 24 && bits !== 32) || (compression !== 0 && compression !== 3)) {
    throw new Error(`${path}: ${bits} bits per pixel, compression ${compression}: not read here`);
  }
  const height = Math.abs(rawHeight);
  const stride = Math.ceil((width * bits) / 32) * 4;
  const pixels = new Uint8Array(width * height * 4);
  for (let row = 0; row < height; ++row) {
    const from = offset + (rawHeight > 0 ? height - 1 - row : row) * stride;
    for (let column = 0; column < width; ++column) {
      const at = from + (column * bits) / 8;
      const to = (row * width + column) * 4;
      pixels[to] = bytes[at + 2];
      pixels[to + 1] = bytes[at + 1];
      pixels[to + 2] = bytes[at];
      pixels[to + 3] = 255;
    }
  }
  return { width, height, pixels };
}
