// SPDX-License-Identifier: MIT
// What assistive tools hear of the running values, at their own pace. A screen reader asks
// several questions about every change it is told of, so ten boxes changing twenty times a
// second would keep it behind. The screen shows every refresh in a copy of each box's text
// that tools do not see; the box's own value, which they read, follows it one box per
// refresh, the next in turn, if its text changed since it last told. A box tells at once
// while it has the focus, and every box at Stop: what a tool reads is then the text shown.
export class TValueBoxNews {
  constructor(boxes) {
    this.boxes = boxes;
    this.shown = boxes.map((box) => box.value);
    this.copies = boxes.map(ShownCopy);
    this.turn = 0;
    boxes.forEach((box, i) => box.addEventListener("focus", () => this.Tell(i)));
  }

  // The text a box shows from now on; tools hear of it when it is the box's turn.
  Show(box, text) {
    const i = this.boxes.indexOf(box);
    if (this.shown[i] !== text) {
      this.shown[i] = text;
      this.copies[i].textContent = text;
      this.copies[i].hidden = box.value === text;
    }
  }

  // After each refresh: the focused box and the box whose turn it is.
  Refreshed() {
    const focused = this.boxes.indexOf(document.activeElement);
    if (focused >= 0) {
      this.Tell(focused);
    }
    this.Tell(this.turn);
    this.turn = (this.turn + 1) % this.boxes.length;
  }

  TellAll() {
    this.boxes.forEach((_, i) => this.Tell(i));
  }

  Tell(i) {
    const box = this.boxes[i];
    if (box.value !== this.shown[i]) {
      box.value = this.shown[i];
      if (document.activeElement === box) {
        box.setSelectionRange(0, 0); // a long number shows its leading digits
      }
    }
    this.copies[i].hidden = true;
  }
}

// The copy lies over the box, inside its frame, hidden while the box shows the same text.
function ShownCopy(box) {
  const copy = document.createElement("span");
  copy.className = "shown-value";
  copy.setAttribute("aria-hidden", "true");
  copy.hidden = true;
  box.after(copy);
  Object.assign(copy.style, {
    left: `${box.offsetLeft}px`,
    top: `${box.offsetTop}px`,
    width: `${box.offsetWidth}px`,
    height: `${box.offsetHeight}px`,
  });
  return copy;
}
