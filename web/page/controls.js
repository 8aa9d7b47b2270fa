// SPDX-License-Identifier: MIT
// The window's controls as the run uses them: the start boxes in Run's order, the value
// boxes in the order the run gives their texts, Run, Stop and "ON".
const $ = (id) => document.getElementById(id);

export class TControls {
  constructor(facts) {
    this.startBoxes = facts.startBoxes.map($);
    this.valueBoxes = facts.runningValueBoxes.map($);
    this.meanBox = $(facts.meanPeriodBox);
    this.run = $("Button1");
    this.stop = $("Button2");
    this.showValues = $("ShowValues");
  }

  StartTexts() {
    return this.startBoxes.map((box) => box.value);
  }

  SetStartTexts(texts) {
    texts.forEach((text, i) => (this.startBoxes[i].value = text));
  }

  // What the core says is due (messages.js).
  WriteDue(due) {
    if (due.valuesDue) {
      due.values.forEach((text, i) => Show(this.valueBoxes[i], text));
    }
    if (due.meanDue) {
      Show(this.meanBox, due.mean);
    }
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

function Show(box, text) {
  if (box.value !== text) {
    box.value = text;
    if (document.activeElement === box) {
      box.setSelectionRange(0, 0); // a long number shows its leading digits
    }
  }
}
