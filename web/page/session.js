// SPDX-License-Identifier: MIT
// The page's worker: made, told the user's decimal separator, and its messages handed out as
// events of their type ("ready", "frame", ...; the message in the event's `detail`).
import { Post, ToWorker } from "./messages.js";

export class TSession extends EventTarget {
  constructor(separator) {
    super();
    this.separator = separator;
    // The page's address may name the module (?module=scalar): the worker reads it from its own.
    const scalar = new URLSearchParams(location.search).get("module") === "scalar";
    this.worker = new Worker(`worker.js${scalar ? "?module=scalar" : ""}`, { type: "module" });
    this.worker.onmessage = ({ data }) => this.dispatchEvent(new CustomEvent(data.type, { detail: data }));
    // The facts of the page the core decides, once the run is ready.
    this.ready = new Promise((resolve) => this.addEventListener("ready", ({ detail }) => resolve(detail.facts), { once: true }));
    this.Post(ToWorker.Init(separator));
  }

  Post(message) {
    Post(this.worker, message);
  }

  On(type, handler) {
    this.addEventListener(type, ({ detail }) => handler(detail));
  }
}
