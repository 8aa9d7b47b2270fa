// SPDX-License-Identifier: MIT
// The trace picture on its canvas, at whole device pixels per picture pixel. Each picture
// drawn is told as a "drawn" event ({ ticks, sentAt } in its detail).
export class TPicture extends EventTarget {
  constructor(canvas, width, height) {
    super();
    this.canvas = canvas;
    this.width = width;
    this.height = height;
    this.context = canvas.getContext("2d", { alpha: false });
    this.ticks = 0; // the ticks of the picture shown
    this.shown = false; // a picture was drawn: before it the view shows its background
    canvas.classList.add("empty");
    this.Size();
  }

  // The most whole device pixels per picture pixel that the pixel ratio allows.
  Size() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(ratio));
    this.canvas.style.width = `${(this.width * scale) / ratio}px`;
    this.canvas.style.height = `${(this.height * scale) / ratio}px`;
    matchMedia(`(resolution: ${ratio}dppx)`).addEventListener("change", () => this.Size(), { once: true });
  }

  ImageData(buffer) {
    return new ImageData(new Uint8ClampedArray(buffer), this.width, this.height);
  }

  Draw({ picture, ticks, sentAt }) {
    this.context.putImageData(this.ImageData(picture), 0, 0);
    this.ticks = ticks;
    if (!this.shown) {
      this.shown = true;
      this.canvas.classList.remove("empty");
    }
    this.dispatchEvent(new CustomEvent("drawn", { detail: { ticks, sentAt } }));
  }

  // A PNG of a picture at the canvas's size, from its RGBA rows.
  async Png(buffer) {
    const canvas = document.createElement("canvas");
    canvas.width = this.width;
    canvas.height = this.height;
    canvas.getContext("2d").putImageData(this.ImageData(buffer), 0, 0);
    const png = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
    return new Uint8Array(await png.arrayBuffer());
  }
}
