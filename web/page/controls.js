// SPDX-License-Identifier: MIT
// The window's controls as the run uses them: the start boxes in Run's order, the value
// boxes in the order the run gives their texts, Run, Stop and "ON".
import { TValueBoxNews } from "./value-box-news.js";

const $ = (id) => document.getElementById(id);

export class TControls {
  constructor(facts) {
    this.startBoxes = facts.startBoxes.map($);
    this.valueBoxes = facts.runningValueBoxes.map($);
    this.meanBox = $(facts.meanPeriodBox);
    this.run = $("Button1");
    this.stop = $("Button2");
    this.showValues = $("ShowValues");
    this.news = new TValueBoxNews([...this.valueBoxes, this.meanBox]);
  }

  StartTexts() {
    return this.startBoxes.map((box) => box.value);
  }

  SetStartTexts(texts) {
    texts.forEach((text, i) => (this.startBoxes[i].value = text));
  }

  // What the core says is due (messages.js), shown at once; assistive tools hear of it
  // after a refresh (`Refreshed`) or at once (`TellAll`).
  WriteDue(due) {
    if (due.valuesDue) {
      due.values.forEach((text, i) => this.news.Show(this.valueBoxes[i], text));
    }
    if (due.meanDue) {
      this.news.Show(this.meanBox, due.mean);
    }
  }

  Refreshed() {
    this.news.Refreshed();
  }

  TellAll() {
    this.news.TellAll();
  }

  SetRunning(running) {
    const focused = document.activeElement;
    this.stop.disabled = !running;
    this.run.disabled = running;
    // Disabling the focused button would drop the focus: it moves on to the other one, as
    // in the window.
    if (focused === (running ? this.run : this.stop)) {
      (running ? this.stop : this.run).focus();
    }
  }
}
