// SPDX-License-Identifier: MIT
// The page's main thread: the window's controls, Run and Stop, the picture drawn from the
// worker's frames, the error box, and the picture's menu. The run itself is the worker's.
"use strict";

(() => {
  const $ = (id) => document.getElementById(id);
  // In Run's order.
  const StartBoxes = ["A1", "B1", "Phase1", "Angle1", "CX1", "CV1", "A2", "B2", "Phase2", "Angle2", "CX2", "CV2"].map($);
  // In the order the worker gives the running values.
  const ValueBoxes = ["dX1", "dX2", "dY1", "dY2", "dVX1", "dVX2", "dVY1", "dVY2", "dT"].map($);
  const Run = $("Button1");
  const Stop = $("Button2");
  const ShowValues = $("ShowValues");
  const Canvas = $("Image1");
  const Context = Canvas.getContext("2d", { alpha: false });
  const Menu = $("PictureMenu");
  const MenuItems = [...Menu.querySelectorAll("[role=menuitem]")];
  const ErrorBox = $("ErrorBox");

  // The decimal separator of the browser's language, as the window takes the system's.
  const Separator =
    new Intl.NumberFormat(navigator.language).formatToParts(1.5).find((part) => part.type === "decimal")?.value ?? ".";

  // The page's address may name the module (?module=scalar): the worker reads it from its own.
  const WorkerAddress = `worker.js${new URLSearchParams(location.search).get("module") === "scalar" ? "?module=scalar" : ""}`;
  const worker = new Worker(WorkerAddress);
  let running = false;
  let starting = false; // Run sent, the worker's answer not yet in
  let shownTicks = 0; // the ticks of the picture on the canvas
  const recipeAnswers = []; // the picture's menu waiting for the worker's picture and recipe
  let hasPicture = false;
  let pendingFrame = null;
  let tickLimit = 0; // for the tests: the next run stops by itself after so many ticks
  let resolveStopped = null;
  const errors = []; // the error boxes still to show, with the box to focus after each

  let resolveReady;
  const ready = new Promise((resolve) => (resolveReady = resolve));

  // The picture at whole device pixels per picture pixel, the most the pixel ratio allows.
  function SizeCanvas() {
    const ratio = window.devicePixelRatio || 1;
    const scale = Math.max(1, Math.floor(ratio));
    Canvas.style.width = `${(800 * scale) / ratio}px`;
    Canvas.style.height = `${(600 * scale) / ratio}px`;
    matchMedia(`(resolution: ${ratio}dppx)`).addEventListener("change", SizeCanvas, { once: true });
  }

  function Draw(frame) {
    window.OrbiluxPage.frames.push({ ticks: frame.ticks, at: frame.at, drawn: performance.now() });
    Context.putImageData(new ImageData(new Uint8ClampedArray(frame.picture), 800, 600), 0, 0);
    shownTicks = frame.ticks;
    if (!hasPicture) {
      hasPicture = true;
      Canvas.classList.remove("empty");
      window.OrbiluxPage.firstPicture = performance.now();
      for (const item of MenuItems) {
        item.disabled = false;
      }
    }
  }

  function ShowText(box, text) {
    if (box.value !== text) {
      box.value = text;
      if (document.activeElement === box) {
        box.setSelectionRange(0, 0); // a long number shows its leading digits
      }
    }
  }

  function WriteBoxes(frame) {
    if (frame.values) {
      frame.values.forEach((text, i) => ShowText(ValueBoxes[i], text));
    }
    if (frame.mean) {
      ShowText($("ddT"), frame.mean);
    }
  }

  // A frame not drawn yet gives what it had due to the one that replaces it, unless that has
  // newer texts of its own.
  function TakeOver(older, newer) {
    newer.values ??= older.values;
    newer.mean ||= older.mean;
  }

  // Drawn at the display's pace: the latest frame in the next animation frame.
  function DrawPending() {
    const frame = pendingFrame;
    pendingFrame = null;
    if (frame) {
      Draw(frame);
      WriteBoxes(frame);
    }
  }

  function SetRunning(now) {
    running = now;
    const focused = document.activeElement;
    Stop.disabled = !now;
    Run.disabled = now;
    // Disabling the focused button would drop the focus: it moves on to the other one, as
    // in the window.
    if (focused === (now ? Run : Stop)) {
      (now ? Stop : Run).focus();
    }
  }

  function ShowNextError() {
    if (ErrorBox.open || errors.length === 0) {
      return;
    }
    // The box whose text did not convert has the focus, its text selected, when the error
    // box gives the focus back.
    const { message, box } = errors[0];
    if (box) {
      box.focus();
      box.select();
    }
    $("ErrorBoxText").textContent = message;
    ErrorBox.showModal();
    $("ErrorBoxOK").focus();
  }

  function ShowError(message, box = null) {
    errors.push({ message, box });
    ShowNextError();
  }

  ErrorBox.addEventListener("close", () => {
    errors.shift();
    ShowNextError();
  });

  const Messages = {
    ready() {
      resolveReady();
    },
    started() {
      starting = false;
      SetRunning(true);
    },
    frame(data) {
      if (pendingFrame) {
        TakeOver(pendingFrame, data);
      } else {
        requestAnimationFrame(DrawPending);
      }
      pendingFrame = data;
    },
    stopped(data) {
      if (pendingFrame) {
        TakeOver(pendingFrame, data);
        pendingFrame = null;
      }
      Draw(data);
      if (running) {
        SetRunning(false);
      }
      WriteBoxes(data);
      if (data.message) {
        ShowError(data.message);
      }
      resolveStopped?.({ ticks: data.ticks, error: data.message });
      resolveStopped = null;
    },
    values(data) {
      // Newer than what a frame not drawn yet has due: that frame writes them no more.
      if (pendingFrame) {
        pendingFrame.values = data.values ? null : pendingFrame.values;
        pendingFrame.mean = data.mean ? "" : pendingFrame.mean;
      }
      WriteBoxes(data);
    },
    recipe(data) {
      recipeAnswers.shift()(data);
    },
    // Run refused (`box` the box to blame, or -1), or another error to show.
    error(data) {
      ShowError(data.message, data.box >= 0 ? StartBoxes[data.box] : null);
      if (data.box !== undefined) {
        starting = false;
        resolveStopped?.({ error: data.message });
        resolveStopped = null;
      }
    },
    boxTexts(data) {
      if (data.texts.length !== StartBoxes.length) {
        ShowError(data.texts[0]);
        return;
      }
      data.texts.forEach((text, i) => (StartBoxes[i].value = text));
    },
  };
  worker.onmessage = ({ data }) => Messages[data.type](data);

  Run.addEventListener("click", () => {
    if (running || starting) {
      return;
    }
    starting = true;
    worker.postMessage({ type: "run", texts: StartBoxes.map((box) => box.value), limit: tickLimit });
  });

  Stop.addEventListener("click", () => {
    if (running) {
      SetRunning(false);
      worker.postMessage({ type: "stop" });
    }
  });

  ShowValues.addEventListener("change", () => worker.postMessage({ type: "showValues", ticked: ShowValues.checked }));

  // The picture's menu: its items, their shortcuts, and the menu on the view.

  // The trace picture as it stands and its recipe: the canvas may lag it by a refresh.
  function Recipe() {
    return new Promise((resolve) => {
      recipeAnswers.push(resolve);
      worker.postMessage({ type: "recipe" });
    });
  }

  async function PictureBlob() {
    const recipe = await Recipe();
    const canvas = document.createElement("canvas");
    canvas.width = 800;
    canvas.height = 600;
    canvas.getContext("2d").putImageData(new ImageData(new Uint8ClampedArray(recipe.picture), 800, 600), 0, 0);
    const png = await new Promise((resolve) => canvas.toBlob(resolve, "image/png"));
    const bytes = new Uint8Array(await png.arrayBuffer());
    return new Blob([RecipePng.WithTexts(bytes, recipe.texts)], { type: "image/png" });
  }

  async function CopyText(text) {
    try {
      await navigator.clipboard.writeText(text);
    } catch (error) {
      ShowError(`The clipboard did not take the text: ${error.message}`);
    }
  }

  function LinkToValues(values) {
    const url = new URL(location.href);
    url.search = "";
    url.hash = "";
    url.searchParams.set("values", values);
    return url.href;
  }

  const Actions = {
    CopyPicture: async () => {
      try {
        await navigator.clipboard.write([new ClipboardItem({ "image/png": PictureBlob() })]);
      } catch (error) {
        ShowError(`The clipboard did not take the picture: ${error.message}`);
      }
    },
    SavePicture: async () => {
      const link = document.createElement("a");
      link.href = URL.createObjectURL(await PictureBlob());
      link.download = "orbilux.png";
      link.click();
      setTimeout(() => URL.revokeObjectURL(link.href), 60000);
    },
    CopyValues: async () => {
      const { ticks, values } = await Recipe();
      await CopyText(`orbilux-render --ticks ${ticks} --png orbilux.png ${values}`);
    },
    CopyLink: async () => CopyText(LinkToValues((await Recipe()).values)),
    OpenPicture: () => $("PictureFile").click(),
  };
  const Shortcuts = [
    { ctrl: true, shift: true, alt: false, code: "KeyC", action: "CopyPicture" },
    { ctrl: true, shift: true, alt: false, code: "KeyS", action: "SavePicture" },
    { ctrl: true, shift: false, alt: true, code: "KeyC", action: "CopyValues" },
    { ctrl: true, shift: false, alt: true, code: "KeyL", action: "CopyLink" },
    { ctrl: true, shift: false, alt: true, code: "KeyO", action: "OpenPicture" },
  ];

  function Trigger(action) {
    CloseMenu();
    if ($(action).disabled) {
      return;
    }
    Actions[action]();
  }

  // Wherever the focus is, as in the window.
  document.addEventListener(
    "keydown",
    (event) => {
      const shortcut = Shortcuts.find(
        (s) => s.code === event.code && s.ctrl === (event.ctrlKey || event.metaKey) && s.shift === event.shiftKey && s.alt === event.altKey
      );
      if (shortcut && !ErrorBox.open) {
        event.preventDefault();
        event.stopPropagation();
        Trigger(shortcut.action);
      }
    },
    true
  );

  let focusBeforeMenu = null;
  function OpenMenu(x, y) {
    focusBeforeMenu = document.activeElement;
    Menu.hidden = false;
    const width = Menu.offsetWidth;
    const height = Menu.offsetHeight;
    Menu.style.left = `${Math.max(0, Math.min(x, innerWidth - width))}px`;
    Menu.style.top = `${Math.max(0, Math.min(y, innerHeight - height))}px`;
    (MenuItems.find((item) => !item.disabled) ?? MenuItems[0]).focus();
  }

  function CloseMenu() {
    if (!Menu.hidden) {
      Menu.hidden = true;
      focusBeforeMenu?.focus?.();
    }
  }

  $("ScrollBox1").addEventListener("contextmenu", (event) => {
    event.preventDefault();
    OpenMenu(event.clientX, event.clientY);
  });
  for (const item of MenuItems) {
    item.addEventListener("click", () => Trigger(item.id));
  }
  Menu.addEventListener("keydown", (event) => {
    const enabled = MenuItems.filter((item) => !item.disabled);
    const at = enabled.indexOf(document.activeElement);
    if (event.key === "Escape" || event.key === "Tab") {
      event.preventDefault();
      CloseMenu();
    } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      const step = event.key === "ArrowDown" ? 1 : enabled.length - 1;
      enabled[(at + step) % enabled.length]?.focus();
    }
  });
  document.addEventListener("pointerdown", (event) => {
    if (!Menu.contains(event.target)) {
      CloseMenu();
    }
  });

  // A picture that either program wrote sets the start values, opened or dropped: the core
  // reads its recipe.
  async function OpenFile(file) {
    const bytes = await file.arrayBuffer();
    worker.postMessage({ type: "pictureBoxTexts", bytes, name: file.name }, [bytes]);
  }
  $("PictureFile").addEventListener("change", (event) => {
    const [file] = event.target.files;
    event.target.value = "";
    if (file) {
      OpenFile(file);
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
      OpenFile(files[0]);
    }
  });

  // What the tests and the bench ask of the page: the next run stops by itself after
  // `ticks` ticks, and a promise of its end.
  window.OrbiluxPage = {
    ready,
    separator: Separator,
    firstPicture: null,
    frames: [], // each picture drawn: its ticks, when the worker sent it and when drawn
    shownTicks: () => shownTicks,
    StopAfter(ticks) {
      tickLimit = ticks;
      return new Promise((resolve) => (resolveStopped = resolve));
    },
    BareTicksPerSecond(seconds) {
      return new Promise((resolve) => {
        const bench = new Worker(WorkerAddress);
        bench.onmessage = ({ data }) => {
          if (data.type === "ready") {
            bench.postMessage({ type: "bareTicks", texts: StartBoxes.map((box) => box.value), seconds });
          } else if (data.type === "bareTicks") {
            bench.terminate();
            resolve(data.ticksPerSecond);
          }
        };
        bench.postMessage({ type: "init", separator: Separator });
      });
    },
  };

  Canvas.classList.add("empty");
  SizeCanvas();
  worker.postMessage({ type: "init", separator: Separator });
  const linked = new URLSearchParams(location.search).get("values");
  if (linked !== null) {
    worker.postMessage({ type: "boxTexts", values: linked });
  }
  StartBoxes[0].focus();
})();
