// SPDX-License-Identifier: MIT
// The page's run, off the main thread: the ticks as fast as the machine allows, the picture
// and the running values posted to the page at every refresh, messages (Stop above all)
// taken between two slices of ticks.
import { ModuleAddress } from "./module-choice.js";
import { Post, ToPage } from "./messages.js";
import { InflatedStart } from "./recipe-png.js";

const SliceMilliseconds = 4; // the longest a message waits
const CallMilliseconds = 0.5; // ticks per call into the module, so the clock is read seldom

let orbilux = null; // the module
let run = null;
let facts = null;
let waiting = []; // messages that came before the module
let tickLimit = 0; // a run that stops by itself after so many ticks; 0: none
let ticksPerCall = 1000;
let lastFrame = 0;
let scheduled = false;
const wake = new MessageChannel();

function Picture() {
  return run.Picture().slice().buffer; // a copy: the view is the module's memory
}

function SendFrame() {
  Post(self, ToPage.Frame(Picture(), run.Ticks(), run.Refresh()));
}

// The end of a run, with the error that ended it, if any.
function SendStopped(error) {
  Post(self, ToPage.Stopped(Picture(), run.Ticks(), run.TakeTexts(), error));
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
      SendStopped(run.RunawayMessage());
      return;
    }
    if (tickLimit && run.Ticks() >= tickLimit) {
      run.Stop();
      SendStopped("");
      return;
    }
    // A call of about CallMilliseconds, whatever the machine.
    if (made === limit && limit === ticksPerCall) {
      const took = now - before;
      ticksPerCall = Math.max(100, Math.min(1e6, Math.round(ticksPerCall * (took > 0 ? CallMilliseconds / took : 2))));
    }
  } while (now - start < SliceMilliseconds);
  if (now - lastFrame >= facts.refreshMilliseconds) {
    lastFrame = now;
    SendFrame();
  }
  Schedule();
}

const Handlers = {
  init({ separator }) {
    run = new orbilux.TWebRun(separator);
    facts = run.PageFacts();
    Post(self, ToPage.Ready(facts));
  },
  run({ texts, tickLimit: limit }) {
    const { error, box } = run.Run(texts);
    if (error) {
      Post(self, ToPage.Refused(error, box));
      return;
    }
    tickLimit = limit;
    lastFrame = performance.now();
    Post(self, ToPage.Started());
    SendFrame(); // the cleared picture at once
    Schedule();
  },
  stop() {
    if (run.Running()) {
      run.Stop();
      SendStopped("");
    }
  },
  showValues({ ticked }) {
    run.SetShowValues(ticked);
    if (!ticked) {
      Post(self, ToPage.Values(run.TakeTexts()));
    }
  },
  linkBoxTexts({ values }) {
    Post(self, ToPage.BoxTexts(run.BoxTexts(values)));
  },
  // The core reads the picture; the browser inflates the compressed texts it names, as far
  // as the core's limit of a text.
  async pictureBoxTexts({ bytes, name }) {
    const picture = new Uint8Array(bytes);
    const inflated = [];
    for (const compressed of orbilux.CompressedRecipeTexts(picture)) {
      inflated.push(await InflatedStart(compressed, orbilux.LongestRecipeText));
    }
    Post(self, ToPage.BoxTexts(run.PictureBoxTexts(picture, name, inflated)));
  },
  // Asked for only by the picture's menu, since finding the picture's last change makes up
  // to a refresh's ticks again.
  recipe() {
    Post(self, ToPage.Recipe(Picture(), run.RecipeTexts(), run.RecipeCommand(), run.RecipeValues()));
  },
};

function Handle(data) {
  Handlers[data.type](data);
}

wake.port1.onmessage = Slice;
// Set before the module loads, so that no message is lost meanwhile.
self.onmessage = ({ data }) => (orbilux ? Handle(data) : waiting.push(data));

const { default: OrbiluxModule } = await import(ModuleAddress(self.location));
orbilux = await OrbiluxModule();
for (const data of waiting) {
  Handle(data);
}
waiting = [];
