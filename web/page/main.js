// SPDX-License-Identifier: MIT
// The page's main thread: the window's controls, the run's picture and values as the worker
// sends them, the error box and the picture's menu. The run itself is the worker's.
import { TControls } from "./controls.js";
import { TErrorBox } from "./error-box.js";
import { ToWorker } from "./messages.js";
import { TPicture } from "./picture.js";
import { TPictureFiles } from "./picture-files.js";
import { TPictureMenu } from "./picture-menu.js";
import { TRun } from "./run.js";
import { TSession } from "./session.js";

// The decimal separator of the browser's language, as the window takes the system's.
const separator = new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((part) => part.type === "decimal")?.value ?? ".";

export const session = new TSession(separator);
const facts = await session.ready;
const errorBox = new TErrorBox();
const controls = new TControls(facts);
export const picture = new TPicture(document.getElementById("Image1"), facts.pictureWidth, facts.pictureHeight);
export const run = new TRun(session, controls, picture, errorBox);
const files = new TPictureFiles(session);
new TPictureMenu(session, picture, errorBox, () => files.Choose());

session.On("boxTexts", ({ texts, error }) => (error ? errorBox.Show(error) : controls.SetStartTexts(texts)));
// The start texts in the user's separator; a link's values replace them.
controls.SetStartTexts(facts.startTexts);
// Run is enabled once the boxes hold what it is to run.
const linked = new URLSearchParams(location.search).get("values");
if (linked !== null) {
  const answered = new Promise((resolve) => session.addEventListener("boxTexts", resolve, { once: true }));
  session.Post(ToWorker.LinkBoxTexts(linked));
  await answered;
}
controls.run.disabled = false;
if (document.activeElement === document.body) {
  controls.startBoxes[0].focus();
}
