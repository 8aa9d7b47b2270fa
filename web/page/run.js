// SPDX-License-Identifier: MIT
// The run as the page shows it: Run and Stop sent to the worker, and its frames drawn at the
// display's pace, the latest in the next animation frame, with the texts they have due.
import { ToWorker } from "./messages.js";

export class TRun {
  constructor(session, controls, picture, errorBox) {
    this.session = session;
    this.controls = controls;
    this.picture = picture;
    this.errorBox = errorBox;
    this.running = false;
    this.starting = false; // Run sent, the worker's answer not yet in
    this.pending = null; // the latest frame, not drawn yet

    controls.run.addEventListener("click", () => this.Run());
    controls.stop.addEventListener("click", () => this.Stop());
    controls.showValues.addEventListener("change", () => session.Post(ToWorker.ShowValues(controls.showValues.checked)));
    session.On("started", () => {
      this.starting = false;
      this.SetRunning(true);
    });
    session.On("refused", ({ error, box }) => {
      this.starting = false;
      errorBox.Show(error, box >= 0 ? controls.startBoxes[box] : null);
    });
    session.On("frame", (frame) => this.Frame(frame));
    session.On("stopped", (frame) => this.Stopped(frame));
    session.On("values", ({ due }) => {
      // Newer than what a frame not drawn yet has due: that frame writes them no more.
      if (this.pending) {
        this.pending.due.valuesDue &&= !due.valuesDue;
        this.pending.due.meanDue &&= !due.meanDue;
      }
      controls.WriteDue(due);
      if (!this.running) {
        controls.TellAll();
      }
    });
  }

  Run() {
    if (!this.running && !this.starting) {
      this.starting = true;
      this.session.Post(ToWorker.Run(this.controls.StartTexts()));
    }
  }

  Stop() {
    if (this.running) {
      this.SetRunning(false);
      this.session.Post(ToWorker.Stop());
    }
  }

  SetRunning(running) {
    this.running = running;
    this.controls.SetRunning(running);
  }

  Frame(frame) {
    if (this.pending) {
      TakeOver(this.pending, frame);
    } else {
      requestAnimationFrame(() => this.DrawPending());
    }
    this.pending = frame;
  }

  DrawPending() {
    const frame = this.pending;
    this.pending = null;
    if (frame) {
      this.picture.Draw(frame);
      this.controls.WriteDue(frame.due);
      this.controls.Refreshed();
    }
  }

  Stopped(frame) {
    if (this.pending) {
      TakeOver(this.pending, frame);
      this.pending = null;
    }
    this.picture.Draw(frame);
    if (this.running) {
      this.SetRunning(false);
    }
    this.controls.WriteDue(frame.due);
    this.controls.TellAll();
    if (frame.error) {
      this.errorBox.Show(frame.error);
    }
  }
}

// A frame not drawn yet gives what it had due to the one that replaces it, unless that has
// newer texts of its own.
function TakeOver(older, newer) {
  if (older.due.valuesDue && !newer.due.valuesDue) {
    newer.due.valuesDue = true;
    newer.due.values = older.due.values;
  }
  if (older.due.meanDue && !newer.due.meanDue) {
    newer.due.meanDue = true;
    newer.due.mean = older.due.mean;
  }
}
