// SPDX-License-Identifier: MIT
// Every message between the page and its worker, each with its fields: the page and the
// worker make them only here. A picture or a file's bytes travel as a transferred buffer.

// What the value boxes are due to show, as the core says (TDueTexts): the nine running values
// in the order of `facts.runningValueBoxes` when `valuesDue`, the mean period when `meanDue`.
//   { valuesDue: boolean, values: string[9], meanDue: boolean, mean: string }

// The page's messages to the worker.
export const ToWorker = {
  // The first message: the run reads and writes numbers with this decimal separator.
  Init: (separator) => ({ type: "init", separator }),
  // Run from the twelve start texts in Run's order (`facts.startBoxes`); a run with a tick
  // limit stops by itself after so many ticks (0: when Stop comes).
  Run: (texts, tickLimit = 0) => ({ type: "run", texts, tickLimit }),
  Stop: () => ({ type: "stop" }),
  // "ON" ticked or not; unticked, the worker answers with Values.
  ShowValues: (ticked) => ({ type: "showValues", ticked }),
  // The start boxes' texts for start values as a link carries them; answered by BoxTexts.
  LinkBoxTexts: (values) => ({ type: "linkBoxTexts", values }),
  // The same for a picture file's bytes (an ArrayBuffer) and its name; answered by BoxTexts.
  PictureBoxTexts: (bytes, name) => ({ type: "pictureBoxTexts", bytes, name }),
  // The picture as it stands and its recipe, for the picture's menu; answered by Recipe.
  Recipe: () => ({ type: "recipe" }),
};

// The worker's messages to the page.
export const ToPage = {
  // The module is loaded and the run made: the facts of the page the core decides (the boxes
  // in the run's orders, the picture's size, the refresh period, the start texts in the
  // user's separator).
  Ready: (facts) => ({ type: "ready", facts }),
  // Run started.
  Started: () => ({ type: "started" }),
  // Run refused: the error box's text, and the start box to blame (-1: none).
  Refused: (error, box) => ({ type: "refused", error, box }),
  // A refresh while running: the picture (RGBA rows in an ArrayBuffer), the ticks it holds,
  // when the worker sent it (performance.now() of the worker) and the texts due.
  Frame: (picture, ticks, due) => ({ type: "frame", picture, ticks, sentAt: performance.now(), due }),
  // The run's end, as a last frame; `error` the error box's text of a runaway, else "".
  Stopped: (picture, ticks, due, error) => ({ type: "stopped", picture, ticks, sentAt: performance.now(), due, error }),
  // The texts due when "ON" is unticked.
  Values: (due) => ({ type: "values", due }),
  // The start boxes' texts asked for, in Run's order; or none, and the error box's text.
  BoxTexts: ({ texts, error }) => ({ type: "boxTexts", texts, error }),
  // The picture as it stands (an ArrayBuffer), its recipe as its PNG's [key, text] pairs, the
  // renderer's command line that draws it again (Copy Values) and the run's start values as
  // that command line writes them (for a link).
  Recipe: (picture, texts, command, values) => ({ type: "recipe", picture, texts, command, values }),
};

// Posts `message` to a worker or from one, the buffer it carries transferred.
export function Post(target, message) {
  const buffer = message.picture ?? message.bytes;
  target.postMessage(message, buffer ? [buffer] : []);
}
