// SPDX-License-Identifier: MIT
// A picture that either program wrote sets the start values, opened or dropped: the core
// reads its recipe in the worker, the browser inflating the compressed texts it names.
import { ToWorker } from "./messages.js";

const $ = (id) => document.getElementById(id);

export class TPictureFiles {
  constructor(session) {
    this.session = session;
    this.input = $("PictureFile");
    this.input.addEventListener("change", () => {
      const [file] = this.input.files;
      this.input.value = "";
      if (file) {
        this.Open(file);
      }
    });
    document.addEventListener("dragover", (event) => {
      if (event.dataTransfer.types.includes("Files")) {
        event.preventDefault();
        document.body.classList.add("dropping");
      }
    });
    document.addEventListener("dragleave", () => document.body.classList.remove("dropping"));
    document.addEventListener("drop", (event) => {
      event.preventDefault();
      document.body.classList.remove("dropping");
      const files = event.dataTransfer.files;
      if (files.length === 1) {
        this.Open(files[0]);
      }
    });
  }

  // The file dialog.
  Choose() {
    this.input.click();
  }

  async Open(file) {
    this.session.Post(ToWorker.PictureBoxTexts(await file.arrayBuffer(), file.name));
  }
}
