// SPDX-License-Identifier: MIT
// The page's run, off the main thread: the ticks as fast as the machine allows, the picture
// and the running values posted to the page 20 times a second, messages (Stop above all)
// taken between two slices of ticks.
"use strict";

// The module with WebAssembly's vector instructions where the browser has them, else the one
// without (or when the page's address asks for it with ?module=scalar): the same bits either way.
importScripts("vector-instructions.js");
const scalarAsked = new URLSearchParams(self.location.search).get("module") === "scalar";
importScripts(!scalarAsked && RunsVectorInstructions() ? "orbilux-simd.js" : "orbilux.js", "recipe-png.js");

const RefreshMilliseconds = 50;
const SliceMilliseconds = 4; // the longest a message waits
const CallMilliseconds = 0.5; // ticks per call into the module, so the clock is read seldom
const PictureBytes = 800 * 600 * 4;

let orbilux = null; // the module
let run = null;
let waiting = []; // messages that came before the module
let tickLimit = 0; // a run that stops by itself after so many ticks; 0: none
let ticksPerCall = 1000;
let lastFrame = 0;
let scheduled = false;
const wake = new MessageChannel();

function List(strings) {
  const list = new orbilux.StringList();
  for (const text of strings) {
    list.push_back(text);
  }
  return list;
}

function Strings(list) {
  const strings = [];
  for (let i = 0; i < list.size(); ++i) {
    strings.push(list.get(i));
  }
  list.delete();
  return strings;
}

function Picture() {
  const at = run.Picture();
  return orbilux.HEAPU8.slice(at, at + PictureBytes).buffer;
}

// What the value boxes are due to show: the nine running values or null, and the mean or "".
function Due(texts) {
  return { values: texts[0] ? texts.slice(0, 9) : null, mean: texts[9] };
}

// The picture, its recipe and what the value boxes are due to show.
function Frame(type, message = "") {
  const due = Due(Strings(type === "frame" ? run.Refresh() : run.TakeTexts()));
  const picture = Picture();
  const at = performance.now(); // for the bench: the run's own pace
  postMessage({ type, picture, ticks: run.Ticks(), at, message, ...due }, [picture]);
}

// The end of a run, with the error that ended it, if any.
function Stopped(message) {
  Frame("stopped", message);
}

function Schedule() {
  if (!scheduled) {
    scheduled = true;
    wake.port2.postMessage(null); // a task without a timer's clamping
  }
}

function Slice() {
  scheduled = false;
  if (!run.Running()) {
    return;
  }
  const start = performance.now();
  let now = start;
  do {
    const limit = tickLimit ? Math.min(ticksPerCall, tickLimit - run.Ticks()) : ticksPerCall;
    const before = now;
    const made = run.Tick(limit);
    now = performance.now();
    if (!run.Running()) {
      Stopped(run.RunawayMessage());
      return;
    }
    if (tickLimit && run.Ticks() >= tickLimit) {
      run.Stop();
      Stopped("");
      return;
    }
    // A call of about CallMilliseconds, whatever the machine.
    if (made === limit && limit === ticksPerCall) {
      const took = now - before;
      ticksPerCall = Math.max(100, Math.min(1e6, Math.round(ticksPerCall * (took > 0 ? CallMilliseconds / took : 2))));
    }
  } while (now - start < SliceMilliseconds);
  if (now - lastFrame >= RefreshMilliseconds) {
    lastFrame = now;
    Frame("frame");
  }
  Schedule();
}

const Handlers = {
  init({ separator }) {
    run = new orbilux.TWebRun(separator);
    postMessage({ type: "ready" });
  },
  run({ texts, limit }) {
    const message = run.Run(List(texts));
    if (message) {
      postMessage({ type: "error", message, box: run.FailedBox() });
      return;
    }
    tickLimit = limit || 0;
    lastFrame = performance.now();
    postMessage({ type: "started", values: run.RecipeValues() });
    Frame("frame"); // the cleared picture at once
    Schedule();
  },
  stop() {
    if (run.Running()) {
      run.Stop();
      Stopped("");
    }
  },
  showValues({ ticked }) {
    run.SetShowValues(ticked);
    if (!ticked) {
      postMessage({ type: "values", ...Due(Strings(run.TakeTexts())) });
    }
  },
  boxTexts({ values }) {
    postMessage({ type: "boxTexts", texts: Strings(run.BoxTexts(values)) });
  },
  // The core reads the picture; the browser inflates the compressed texts it names, as far
  // as the core's limit of a text.
  async pictureBoxTexts({ bytes, name }) {
    const picture = new Uint8Array(bytes);
    const inflated = new orbilux.InflatedTextList();
    for (const compressed of orbilux.CompressedRecipeTexts(picture)) {
      inflated.push_back(await RecipePng.InflatedStart(compressed, orbilux.LongestRecipeText));
    }
    postMessage({ type: "boxTexts", texts: Strings(run.PictureBoxTexts(picture, name, inflated)) });
    inflated.delete();
  },
  // The picture as it stands with its recipe, for the picture's menu: asked for only then,
  // since finding the picture's last change makes up to a refresh's ticks again.
  recipe() {
    const picture = Picture();
    postMessage(
      {
        type: "recipe",
        picture,
        texts: Strings(run.RecipeTexts()),
        ticks: run.RecipeTicks(),
        values: run.RecipeValues(),
      },
      [picture]
    );
  },
  // The bare tick in a tight loop, for the bench: as many ticks as `seconds` allow.
  bareTicks({ texts, seconds }) {
    run.Run(List(texts));
    // Past the start, as the page's run is measured: the module's optimised code is in.
    for (const warm = performance.now(); performance.now() - warm < 300; ) {
      run.Tick(100000);
    }
    const start = performance.now();
    let ticks = 0;
    while (performance.now() - start < seconds * 1000 && run.Running()) {
      ticks += run.Tick(200000);
    }
    const took = (performance.now() - start) / 1000;
    run.Stop();
    postMessage({ type: "bareTicks", ticksPerSecond: ticks / took });
  },
};

function Handle(data) {
  Handlers[data.type](data);
}

wake.port1.onmessage = Slice;
onmessage = ({ data }) => (orbilux ? Handle(data) : waiting.push(data));

OrbiluxModule().then((module) => {
  orbilux = module;
  for (const data of waiting) {
    Handle(data);
  }
  waiting = [];
});
