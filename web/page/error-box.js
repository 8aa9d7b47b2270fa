// SPDX-License-Identifier: MIT
// The window's error box: one message at a time, each in turn, and the box to blame focused
// with its text selected when the error box gives the focus back.
const $ = (id) => document.getElementById(id);

export class TErrorBox {
  constructor() {
    this.dialog = $("ErrorBox");
    this.waiting = []; // the messages still to show, with the box to focus after each
    $("ErrorBoxOK").addEventListener("click", () => this.dialog.close());
    this.dialog.addEventListener("close", () => {
      this.waiting.shift();
      this.ShowNext();
    });
  }

  get open() {
    return this.dialog.open;
  }

  Show(message, box = null) {
    this.waiting.push({ message, box });
    this.ShowNext();
  }

  ShowNext() {
    if (this.dialog.open || this.waiting.length === 0) {
      return;
    }
    const { message, box } = this.waiting[0];
    if (box) {
      box.focus();
      box.select();
    }
    $("ErrorBoxText").textContent = message;
    this.dialog.showModal();
    $("ErrorBoxOK").focus();
  }
}
