// SPDX-License-Identifier: MIT
// What the tests and the bench ask of the page, put into it only by them (PageSupport.mjs
// adds it as a module script): window.OrbiluxPage with the next run stopping by itself after
// an exact number of ticks, the pictures drawn, what the value boxes tell assistive tools at
// each refresh, and the bare tick in a worker of its own.
import { picture, session } from "./main.js";
import { ModuleAddress } from "./module-choice.js";

const frames = []; // each picture drawn: its ticks, when the worker sent it and when drawn
let firstPicture = null;
picture.addEventListener("drawn", ({ detail }) => {
  const drawn = performance.now();
  firstPicture ??= drawn;
  frames.push({ ticks: detail.ticks, at: detail.sentAt, drawn });
});

// While watched, at each picture drawn (before its texts are written): each running-value
// box's own text, which assistive tools read, the text the screen shows in it, and the focus.
let watched = null;
const Watch = () => {
  const boxes = [...facts.runningValueBoxes, facts.meanPeriodBox].map((id) => document.getElementById(id));
  watched.push({
    focus: document.activeElement.id,
    told: boxes.map((box) => box.value),
    shown: boxes.map((box) => (box.nextElementSibling.hidden ? box.value : box.nextElementSibling.textContent)),
  });
};
picture.addEventListener("drawn", () => watched && Watch());

// The next run stops by itself after `tickLimit` ticks (0: at Stop), and its end is told.
let tickLimit = 0;
let resolveStopped = null;
const post = session.Post.bind(session);
session.Post = (message) => post(message.type === "run" ? { ...message, tickLimit } : message);
const Ended = (end) => {
  resolveStopped?.(end);
  resolveStopped = null;
};
session.On("stopped", ({ ticks, error }) => Ended({ ticks, error }));
session.On("refused", ({ error }) => Ended({ error }));

// The same WebAssembly tick in a tight loop, in a worker of its own: as many ticks as
// `seconds` allow, after a warm-up past the start, as the page's run is measured.
const BareTickWorker = (moduleAddress) => `
import OrbiluxModule from ${JSON.stringify(moduleAddress)};
onmessage = async ({ data: { separator, texts, seconds } }) => {
  const orbilux = await OrbiluxModule();
  const run = new orbilux.TWebRun(separator);
  run.Run(texts);
  for (const warm = performance.now(); performance.now() - warm < 300; ) {
    run.Tick(100000);
  }
  const start = performance.now();
  let ticks = 0;
  while (performance.now() - start < seconds * 1000 && run.Running()) {
    ticks += run.Tick(200000);
  }
  postMessage(ticks / ((performance.now() - start) / 1000));
};`;

const facts = await session.ready;
window.OrbiluxPage = {
  facts,
  separator: session.separator,
  frames,
  get firstPicture() {
    return firstPicture;
  },
  shownTicks: () => picture.ticks,
  WatchValueBoxes() {
    watched = [];
    return watched;
  },
  get watchedValueBoxes() {
    return watched;
  },
  StoppedWatching() {
    Watch(); // the texts after Stop
    const all = watched;
    watched = null;
    return all;
  },
  StopAfter(ticks) {
    tickLimit = ticks;
    return new Promise((resolve) => (resolveStopped = resolve));
  },
  BareTicksPerSecond(seconds) {
    const source = new Blob([BareTickWorker(ModuleAddress(location))], { type: "text/javascript" });
    const bench = new Worker(URL.createObjectURL(source), { type: "module" });
    return new Promise((resolve) => {
      bench.onmessage = ({ data }) => {
        bench.terminate();
        resolve(data);
      };
      const texts = facts.startBoxes.map((id) => document.getElementById(id).value);
      bench.postMessage({ separator: session.separator, texts, seconds });
    });
  },
};
