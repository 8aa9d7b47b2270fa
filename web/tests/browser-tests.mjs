// SPDX-License-Identifier: MIT
// The web page in headless Chromium: the picture and the values against the native
// renderer's, the window's error messages, the keyboard, the accessibility tree, another
// language's decimal separator and the saved picture's way back into the renderer.
// The controls expected are the window's component table's, as the native page maker prints it.
//   node web/tests/browser-tests.mjs PAGE_FOLDER ORBILUX_RENDER PAGE_MAKER [PART_OF_A_TEST_NAME]
import { spawnSync } from "node:child_process";
import { existsSync, mkdtempSync, readdirSync, rmSync, writeFileSync } from "node:fs";
import { tmpdir } from "node:os";
import { join } from "node:path";
import { ReadBmp } from "./Bmp.mjs";
import { LaunchBrowser } from "./Browser.mjs";
import { ReadComponentTable } from "./ComponentTable.mjs";
import { HostilePictures } from "./HostilePictures.mjs";
import { OfflineTests } from "./OfflineTests.mjs";
import {
  CanvasPixels,
  ErrorBox,
  Fixed,
  OpenPage,
  PageReady,
  PixelDifference,
  Render,
  RunTicks,
  SetStartTexts,
  Texts,
} from "./PageSupport.mjs";
import { Serve } from "../serve.mjs";

const [pageFolder, renderer, pageMaker, only = ""] = process.argv.slice(2);
if (!pageFolder || !renderer || !pageMaker) {
  console.error("usage: node web/tests/browser-tests.mjs PAGE_FOLDER ORBILUX_RENDER PAGE_MAKER [PART_OF_A_TEST_NAME]");
  process.exit(2);
}
if (!readdirSync(pageFolder).some((name) => /^orbilux\.[0-9a-f]+\.wasm$/.test(name))) {
  console.error(`${pageFolder} holds no built page: make web builds it`);
  process.exit(1);
}

const Table = ReadComponentTable(pageMaker);
const StartBoxes = Table.startBoxes;
const WindowValues = Table.startTexts;
const ValueBoxes = Table.runningValueBoxes;

function Check(condition, what) {
  if (!condition) {
    throw new Error(what);
  }
}

function Equal(actual, expected, what) {
  const a = JSON.stringify(actual);
  const e = JSON.stringify(expected);
  Check(a === e, `${what}: ${a}, expected ${e}`);
}

// The nine running values a run's final state shows, as the renderer reports it.
function ShownValues(summary, separator = ".") {
  const [one, two] = summary.bodies;
  return [
    ...[one.x, two.x, one.y, two.y, one.vx, two.vx, one.vy, two.vy].map((v) => Fixed(v, 2, separator)),
    Fixed(summary.time, 3, separator),
  ];
}

// Random start values that stay in the picture's range, the same on every run.
function RandomValues(seed) {
  let state = seed;
  const next = () => ((state = (state * 1103515245 + 12345) % 2147483648) / 2147483648);
  const between = (low, high) => String(Math.round((low + (high - low) * next()) * 1000) / 1000);
  const body = () => [between(0, 250), between(0, 250), between(-180, 180), between(-180, 180), between(0.2, 20), between(0, 2)];
  return [...body(), ...body()];
}

function With(changes) {
  const values = [...WindowValues];
  for (const [box, text] of Object.entries(changes)) {
    values[StartBoxes.indexOf(box)] = text;
  }
  return values;
}

const PictureCases = [
  { what: "the window's values", values: WindowValues, ticks: 20000 },
  { what: "no friction (CV 0)", values: With({ CV1: "0", CV2: "0" }), ticks: 20000 },
  { what: "a start outside the picture", values: With({ A1: "900", B1: "700" }), ticks: 20000 },
  { what: "a runaway", values: With({ CX1: "-1" }), ticks: 20000, runaway: true },
  ...[1, 2, 3].map((seed) => ({ what: `random values ${seed}`, values: RandomValues(seed), ticks: 30000 })),
];

const BadInputs = [
  { box: "Angle1", text: "abc", message: "'abc' is not a valid floating point value." },
  { box: "CV2", text: "", message: "'' is not a valid floating point value." },
  { box: "B2", text: "1e400", message: "Floating point overflow." },
  { box: "A1", text: "1,5", message: "'1,5' is not a valid floating point value." },
  // An angle that reads but is too large is no box's text failing: the focus stays.
  { box: "Phase1", text: "1e18", message: "Phase1 is too large: an angle must lie within \u00B15.16e17 degrees.", focus: "A1" },
  {
    box: "A1",
    text: "1e10",
    message: "The start values put the trace beyond the range of its pixel coordinates; the run was not started.",
    focus: "A1",
  },
];

// Each picture case run on the open page, against the native renderer's picture and values.
async function DrawsTheRenderersPictures(page, table) {
  for (const run of PictureCases) {
    await SetStartTexts(page, run.values);
    const end = await RunTicks(page, run.ticks);
    const native = Render(renderer, run.values, run.ticks);
    const difference = PixelDifference(await CanvasPixels(page), native.pixels);
    const boxes = await Texts(page, ValueBoxes);
    const dialog = await ErrorBox(page);
    table.push(`${run.what}: ${end.ticks} ticks, ${difference.count} pixels differ`);
    Check(difference.count === 0, `${run.what}: ${difference.count} pixels differ, the first at ${difference.first}`);
    // The renderer counts the tick that ran away, the run the ticks that moved.
    Equal(end.ticks, native.summary.ticks - (run.runaway ? 1 : 0), `${run.what}: the ticks`);
    if (run.runaway) {
      Check(native.summary.ran_away, `${run.what}: the renderer ran away too`);
      Equal(dialog.text, "The motion has run away: the trace left the range of its pixel coordinates, and the run was stopped.", run.what);
      await page.click("#ErrorBoxOK");
    } else {
      Check(!dialog.open, `${run.what}: no error box`);
      Equal(boxes, ShownValues(native.summary), `${run.what}: the value boxes`);
    }
    Equal(await Texts(page, ["ddT"]).then(([t]) => /^\d+\.\d{6}$/.test(t) || t === ""), true, `${run.what}: dT`);
  }
}

// The page's accessibility tree as Chromium gives it to assistive tools, in the tree's
// order, depth first from its root, which is what a screen reader's browse mode reads.
async function AccessibleNodes(page) {
  const session = await page.createCDPSession();
  await session.send("Accessibility.enable");
  const { nodes } = await session.send("Accessibility.getFullAXTree");
  await session.detach();
  const byId = new Map(nodes.map((node) => [node.nodeId, node]));
  const inOrder = [];
  const visit = (node) => {
    inOrder.push(node);
    for (const child of node.childIds ?? []) {
      if (byId.has(child)) {
        visit(byId.get(child));
      }
    }
  };
  visit(nodes.find((node) => !node.parentId));
  return inOrder;
}

// How many boxes' texts differ between two lists.
const Changed = (before, after) => after.filter((text, i) => text !== before[i]).length;

const Tests = {
  async "the canvas holds the native renderer's picture, and the boxes its final values, with either module"(browser, address) {
    const table = [];
    // The module with WebAssembly's vector instructions, which this browser runs, and the one without.
    for (const [module, query] of [["orbilux-simd", ""], ["orbilux", "?module=scalar"]]) {
      const served = [];
      const note = (request) => served.push(request.url);
      server.on("request", note);
      // A first visit: no service worker of an earlier one answers for the server.
      const context = await browser.createBrowserContext();
      const page = await OpenPage(context, address, query);
      server.off("request", note);
      const loaded = new RegExp(`^/${module}\\.[0-9a-f]+\\.js$`);
      Check(served.some((url) => loaded.test(url)), `the worker loaded ${module} (the page fetched ${served.join(", ")})`);
      await page.click("#ShowValues");
      table.push(`${module}:`);
      await DrawsTheRenderersPictures(page, table);
      Check(!page.problems.length, `the page reported: ${page.problems.join("; ")}`);
      await context.close();
    }
    console.log(table.map((line) => `#   ${line}`).join("\n"));
  },

  async "every bad start value gives the window's message, runs nothing and then has the focus"(browser, address) {
    const page = await OpenPage(browser, address);
    for (const bad of BadInputs) {
      await SetStartTexts(page, With({ [bad.box]: bad.text }));
      const end = await RunTicks(page, 10);
      const dialog = await ErrorBox(page);
      Equal(end.error, bad.message, `${bad.box} '${bad.text}'`);
      Check(dialog.open, `${bad.box} '${bad.text}': the error box is open`);
      Equal(dialog.text, bad.message, `${bad.box} '${bad.text}': the error box`);
      await page.keyboard.press("Enter"); // its OK
      const state = await page.evaluate(() => ({
        focus: document.activeElement.id,
        selected: document.activeElement.selectionEnd - document.activeElement.selectionStart,
        run: document.getElementById("Button1").disabled,
        stop: document.getElementById("Button2").disabled,
        empty: document.getElementById("Image1").classList.contains("empty"),
      }));
      Equal(state, { focus: bad.focus ?? bad.box, selected: bad.focus ? state.selected : bad.text.length, run: false, stop: true, empty: true }, `${bad.box} '${bad.text}': after the box`);
    }
  },

  async "the keyboard alone: Tab order, Space on Run and Stop, Enter and Escape, the picture's shortcuts"(browser, address) {
    const context = browser.defaultBrowserContext();
    await context.overridePermissions(address.replace(/\/$/, ""), ["clipboard-read", "clipboard-write", "clipboard-sanitized-write"]);
    const page = await OpenPage(browser, address);
    const focused = () => page.evaluate(() => document.activeElement.id);
    const tabs = async (count) => {
      const visited = [];
      for (let i = 0; i < count; ++i) {
        await page.keyboard.press("Tab");
        visited.push(await focused());
      }
      return visited;
    };
    // The window's tab chain, without the disabled Stop.
    const chain = Table.tabChain.filter((name) => name !== "Button2");
    Equal(await focused(), chain[0], "the focus at the start");
    Equal(await tabs(chain.length - 1), chain.slice(1), "Tab, stopped");
    for (const key of ["Enter", "Escape"]) {
      await page.focus("#CV2");
      await page.keyboard.press(key);
      Equal(await page.evaluate(() => document.getElementById("Button2").disabled), true, `${key} presses no button`);
    }
    await page.focus("#CV2");
    await page.keyboard.press("Tab");
    await page.evaluate(() => {
      window.OrbiluxPage.StopAfter(0); // no limit: the run goes on until Stop
    });
    await page.keyboard.press("Space"); // Run
    await page.waitForFunction(() => !document.getElementById("Button2").disabled);
    await page.focus("#CV2");
    Equal(await tabs(2), ["Button2", "dX1"], "Tab, running");
    await page.waitForFunction(() => window.OrbiluxPage.shownTicks() > 0); // a picture drawn
    await page.focus("#Button2");
    await page.keyboard.press("Space"); // Stop
    Equal(await focused(), "Button1", "the focus after Stop");
    await page.waitForFunction(() => document.getElementById("Button2").disabled);

    await page.focus("#ddT");
    await page.keyboard.down("Control");
    await page.keyboard.down("Alt");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Alt");
    await page.keyboard.up("Control");
    await page.waitForFunction(() => navigator.clipboard.readText().then((text) => text.startsWith("orbilux-render")));
    const command = await page.evaluate(() => navigator.clipboard.readText());
    const match = /^orbilux-render --ticks (\d+) --png orbilux\.png (.*)$/.exec(command);
    Check(match && Number(match[1]) > 0, `Copy Values: '${command}'`);
    Equal(match[2], WindowValues.join(" "), "Copy Values: the values");
    await page.keyboard.down("Control");
    await page.keyboard.down("Shift");
    await page.keyboard.press("KeyC");
    await page.keyboard.up("Shift");
    await page.keyboard.up("Control");
    await page.waitForFunction(() =>
      navigator.clipboard.read().then((items) => items.some((item) => item.types.includes("image/png")))
    );
    Equal(await focused(), "ddT", "the shortcuts leave the focus where it was");
  },

  async "Save Picture writes a PNG that the renderer makes the same picture from"(browser, address) {
    const downloads = mkdtempSync(join(tmpdir(), "orbilux-downloads-"));
    try {
      const page = await OpenPage(browser, address);
      const session = await page.createCDPSession();
      await session.send("Browser.setDownloadBehavior", { behavior: "allow", downloadPath: downloads });
      await SetStartTexts(page, With({ CX2: "9.1", CV1: "0.3" }));
      await RunTicks(page, 15000);
      await page.keyboard.down("Control");
      await page.keyboard.down("Shift");
      await page.keyboard.press("KeyS");
      await page.keyboard.up("Shift");
      await page.keyboard.up("Control");
      const saved = join(downloads, "orbilux.png");
      // Chromium writes the download under another name and renames it when it is complete.
      while (!readdirSync(downloads).includes("orbilux.png")) {
        await new Promise((resolve) => setTimeout(resolve, 100));
      }
      Check(existsSync(saved), "the picture was saved");
      const again = join(downloads, "again.bmp");
      const run = spawnSync(renderer, ["--values-from", saved, "--png", again], { encoding: "utf8" });
      Equal(run.status, 0, `orbilux-render --values-from: ${run.stderr}`);
      const difference = PixelDifference(await CanvasPixels(page), ReadBmp(again).pixels);
      Equal(difference.count, 0, "pixels that differ between the page's and the renderer's");

      // And back into the page: the saved picture opened sets the boxes.
      const fresh = await OpenPage(browser, address);
      await (await fresh.$("#PictureFile")).uploadFile(saved);
      await fresh.waitForFunction(() => document.getElementById("CX2").value === "9.1");
      Equal(await Texts(fresh, StartBoxes), With({ CX2: "9.1", CV1: "0.3" }), "the boxes of the opened picture");
    } finally {
      rmSync(downloads, { recursive: true, force: true });
    }
  },

  async "a link and a renderer's picture set the start values, a foreign file says why not"(browser, address) {
    const linked = ["250", "250", "0", "0", "1", "0.3", "120", "40", "90", "30", "9.1", "-0.3"];
    const page = await OpenPage(browser, address, `?values=${encodeURIComponent(linked.join(" "))}`);
    await page.waitForFunction(() => document.getElementById("A1").value === "250");
    Equal(await Texts(page, StartBoxes), linked, "the boxes of the link");

    const folder = mkdtempSync(join(tmpdir(), "orbilux-open-"));
    try {
      const picture = join(folder, "rendered.png");
      const values = RandomValues(7);
      const run = spawnSync(renderer, ["--ticks", "100", "--png", picture, "--", ...values]);
      Equal(run.status, 0, "the renderer wrote its picture");
      await (await page.$("#PictureFile")).uploadFile(picture);
      await page.waitForFunction((a1) => document.getElementById("A1").value === a1, {}, values[0]);
      Equal(await Texts(page, StartBoxes), values, "the boxes of the renderer's picture");

      // The window's messages, from the core's reader.
      const foreign = [
        {
          file: join(pageFolder, "orbilux.css"),
          message:
            "'orbilux.css' is not a picture of a kind that carries a recipe (PNG, JPEG, SVG, PPM, PGM, PBM, XPM or XBM)",
        },
        {
          file: join(pageFolder, "orbilux.svg"),
          message: "the picture 'orbilux.svg' carries no start values (it was not written by Orbilux)",
        },
      ];
      for (const { file, message } of foreign) {
        await (await page.$("#PictureFile")).uploadFile(file);
        await page.waitForFunction(() => document.getElementById("ErrorBox").open);
        Equal((await ErrorBox(page)).text, message, file);
        await page.keyboard.press("Enter");
        Equal(await Texts(page, StartBoxes), values, `${file} leaves the boxes as they were`);
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  },

  async "a hostile PNG gets the core reader's answer: bombs in every compressed chunk, a bad check sum, a broken stream"(browser, address) {
    const folder = mkdtempSync(join(tmpdir(), "orbilux-hostile-"));
    try {
      const page = await OpenPage(browser, address);
      const file = join(folder, "picture.png");
      for (const picture of await HostilePictures(1 << 28)) {
        writeFileSync(file, picture.bytes);
        await SetStartTexts(page, WindowValues);
        await (await page.$("#PictureFile")).uploadFile(file);
        if (picture.values) {
          await page.waitForFunction((a1) => document.getElementById("A1").value === a1, {}, picture.values[0]);
          Equal(await Texts(page, StartBoxes), picture.values, picture.what);
        } else {
          await page.waitForFunction(() => document.getElementById("ErrorBox").open);
          Equal((await ErrorBox(page)).text, picture.message, picture.what);
          await page.keyboard.press("Enter");
          Equal(await Texts(page, StartBoxes), WindowValues, `${picture.what} leaves the boxes as they were`);
        }
      }
    } finally {
      rmSync(folder, { recursive: true, force: true });
    }
  },

  async "a first visit takes under 100 kB on the wire, and the next one fetches no module again"(browser, address) {
    const context = await browser.createBrowserContext(); // an empty cache
    const sockets = [];
    const connected = (socket) => sockets.push(socket);
    const answers = [];
    try {
      const page = await context.newPage();
      page.on("response", (response) => answers.push(response));
      server.on("connection", connected);
      await page.goto(address);
      await PageReady(page);
      const wire = sockets.reduce((sum, socket) => sum + socket.bytesWritten, 0);
      console.log(`#   first visit: ${answers.length} requests, ${wire} bytes on the wire`);
      Check(wire < 100000, `the first visit took ${wire} bytes`);
      for (const response of answers) {
        const headers = response.headers();
        const hashed = /\.[0-9a-f]{16}\.(js|wasm)$/.test(new URL(response.url()).pathname);
        Equal(headers["cache-control"], hashed ? "public, max-age=31536000, immutable" : "no-cache", response.url());
        Check(["br", "gzip"].includes(headers["content-encoding"]), `${response.url()} is compressed`);
      }
      answers.length = 0;
      const again = await context.newPage();
      again.on("response", (response) => answers.push(response));
      await again.goto(address);
      await PageReady(again);
      for (const response of answers) {
        const hashed = /\.[0-9a-f]{16}\.(js|wasm)$/.test(new URL(response.url()).pathname);
        // From the service worker's cache once it has one, else from the browser's.
        const kept = response.fromServiceWorker() || (hashed ? response.fromCache() : response.status() === 304);
        Check(kept, `the second visit: ${response.url()} ${response.status()}`);
      }
    } finally {
      server.off("connection", connected);
      await context.close();
    }
  },

  async "the accessibility tree names and describes every control as the window does"(browser, address) {
    const page = await OpenPage(browser, address);
    const described = (await AccessibleNodes(page))
      .filter((node) => !node.ignored && ["textbox", "button", "checkbox", "group", "image", "img", "region"].includes(node.role?.value))
      .map((node) => ({
        role: node.role.value,
        name: node.name?.value ?? "",
        description: node.description?.value ?? "",
        disabled: node.properties?.some((p) => p.name === "disabled" && p.value.value) ?? false,
      }));
    // The table's controls: each group with its controls in their tab order, then the
    // picture's view and the picture; Stop disabled until a run.
    const Roles = { box: "textbox", button: "button", checkbox: "checkbox", group: "group", view: "region", image: "image" };
    const control = (component) => ({
      role: Roles[component.kind],
      name: component.spoken || component.text,
      description: component.help,
      disabled: component.name === "Button2",
    });
    const containers = Table.components.filter((component) => component.parent === "" && component.kind === "group");
    const expected = [
      ...containers.flatMap((group) => [
        control(group),
        ...Table.tabChain.map(Table.Component).filter((component) => component.parent === group.name).map(control),
      ]),
      control(Table.Component("ScrollBox1")),
      control(Table.Component("Image1")),
    ];
    const found = described.map((node) => ({ ...node, role: node.role === "img" ? "image" : node.role }));
    expected.forEach((control, i) => Equal(found[i], control, `the tree's control ${i + 1}`));
    Equal(found.length, expected.length, "the tree's controls");
  },

  async "assistive tools hear one running value per refresh, the focused box at once, every box at Stop"(browser, address) {
    const page = await OpenPage(browser, address);
    await page.click("#ShowValues");
    await page.evaluate(() => {
      window.stopped = window.OrbiluxPage.StopAfter(0); // no limit: the run goes on until Stop
      document.getElementById("Button1").click();
    });
    await page.waitForFunction(() => !document.getElementById("Button2").disabled);
    await page.focus("#Button2");
    await page.evaluate(() => void window.OrbiluxPage.WatchValueBoxes());
    // Counted by refreshes: forty with the focus on Stop, forty on the first running value.
    await page.waitForFunction(() => window.OrbiluxPage.watchedValueBoxes.length >= 40);
    await page.focus(`#${ValueBoxes[0]}`);
    await page.waitForFunction(() => window.OrbiluxPage.watchedValueBoxes.filter((seen) => seen.focus !== "Button2").length >= 40);
    // What the screen shows ahead of a box's own text is hidden from assistive tools.
    const session = await page.createCDPSession();
    const { root } = await session.send("DOM.getDocument");
    const { nodeId } = await session.send("DOM.querySelector", { nodeId: root.nodeId, selector: ".shown-value:not([hidden])" });
    Check(nodeId, "a box showing a text it has not told yet");
    const { nodes } = await session.send("Accessibility.getPartialAXTree", { nodeId, fetchRelatives: false });
    Check(nodes.every((node) => node.ignored), `the screen's copy of a text is not in the tree: ${JSON.stringify(nodes)}`);
    await session.detach();
    await page.click("#Button2");
    const watched = await page.evaluate(async () => {
      await window.stopped;
      return window.OrbiluxPage.StoppedWatching();
    });
    const after = watched.pop();

    const steps = watched.slice(1).map((seen, i) => ({ seen, before: watched[i] }));
    const onStop = steps.filter(({ seen, before }) => seen.focus === "Button2" && before.focus === "Button2");
    const told = onStop.map(({ seen, before }) => Changed(before.told, seen.told));
    const shown = onStop.map(({ seen, before }) => Changed(before.shown, seen.shown));
    Check(Math.max(...told) === 1, `at most one box tells per refresh: ${told}`);
    Check(told.filter((n) => n > 0).length >= onStop.length / 4, `the boxes tell in turn: ${told}`);
    Check(Math.max(...shown) > 3, `the screen shows every box's new text at each refresh: ${shown}`);

    const focused = steps.filter(({ seen, before }) => seen.focus === ValueBoxes[0] && before.focus === ValueBoxes[0]);
    Check(focused.length >= 30, `refreshes with the focus on ${ValueBoxes[0]}: ${focused.length}`);
    for (const { seen } of focused) {
      Equal(seen.told[0], seen.shown[0], `${ValueBoxes[0]} focused: it tells what it shows`);
    }
    Check(focused.filter(({ seen, before }) => seen.told[0] !== before.told[0]).length > focused.length / 2, `${ValueBoxes[0]} focused tells at each refresh`);
    Equal(after.told, after.shown, "at Stop every box tells what it shows");
    const tree = await AccessibleNodes(page);
    Equal(
      [...ValueBoxes, Table.meanPeriodBox].map((id) => tree.find((node) => node.name?.value === Table.Component(id).spoken)?.value?.value),
      after.told,
      "the tree's values of the boxes"
    );
  },

  async "the error box is an alert dialog named by its caption and described by its message alone"(browser, address) {
    const page = await OpenPage(browser, address);
    await SetStartTexts(page, With({ CV2: "abc" }));
    await RunTicks(page, 10);
    const tree = await AccessibleNodes(page);
    const at = tree.findIndex((node) => node.role?.value === "alertdialog");
    Check(at >= 0, `an alert dialog in the tree: ${tree.map((node) => node.role?.value).join(" ")}`);
    const dialog = tree[at];
    Equal([dialog.name?.value, dialog.description?.value], ["Orbilux", "'abc' is not a valid floating point value."], "its name and description");
    const inside = [];
    const visit = (node) => (inside.push(node), (node.childIds ?? []).forEach((id) => visit(tree.find((n) => n.nodeId === id) ?? { childIds: [] })));
    visit(dialog);
    const heard = inside.filter((node) => !node.ignored && node !== dialog);
    Check(!heard.some((node) => node.role?.value === "form"), "no form in the dialog");
    Check(!heard.some((node) => /\u26D4/u.test(node.name?.value ?? "")), "no symbol in its speech");
    Check(heard.some((node) => node.role?.value === "button" && node.name?.value === "OK"), "its OK");
    await page.keyboard.press("Enter");
    Equal(await page.evaluate(() => [document.getElementById("ErrorBox").open, document.activeElement.id]), [false, "CV2"], "OK closes it");
  },

  async "a German browser writes the start values and the running values with commas"(_, address) {
    const german = await LaunchBrowser({ language: "de-DE" });
    try {
      const page = await OpenPage(german, address);
      Equal(await page.evaluate(() => window.OrbiluxPage.separator), ",", "the separator of de-DE");
      const commas = WindowValues.map((text) => text.replace(".", ","));
      Equal(await Texts(page, StartBoxes), commas, "the start texts");
      await page.click("#ShowValues");
      const end = await RunTicks(page, 20000);
      const native = Render(renderer, WindowValues, 20000);
      Equal(await Texts(page, ValueBoxes), ShownValues(native.summary, ","), "the value boxes");
      Equal(end.ticks, 20000, "the ticks");
      const mean = (await Texts(page, ["ddT"]))[0];
      Check(/^\d+,\d{6}$/.test(mean), `the mean period '${mean}' has its comma`);
      // A point is no separator there, as in the window.
      await SetStartTexts(page, With({ CX2: "16.05" }));
      const refused = await RunTicks(page, 10);
      Equal(refused.error, "'16.05' is not a valid floating point value.", "a point in CX2");
      await page.keyboard.press("Enter");
      Equal(await page.evaluate(() => document.activeElement.id), "CX2", "the focus after the box");
    } finally {
      await german.close();
    }
  },

  ...OfflineTests(pageFolder, renderer, Table),
};

const server = await Serve(pageFolder, 0);
const address = `http://127.0.0.1:${server.address().port}/`;
const browser = await LaunchBrowser();
let failed = 0;
let number = 0;
const chosen = Object.entries(Tests).filter(([name]) => name.includes(only));
console.log(`1..${chosen.length}`);
for (const [name, test] of chosen) {
  ++number;
  try {
    await test(browser, address);
    for (const page of await browser.pages()) {
      Check(!page.problems?.length, `the page reported: ${page.problems?.join("; ")}`);
      await page.close();
    }
    console.log(`ok ${number} - ${name}`);
  } catch (error) {
    ++failed;
    console.log(`not ok ${number} - ${name}\n# ${String(error.stack ?? error).replace(/\n/g, "\n# ")}`);
    for (const page of await browser.pages()) {
      await page.close();
    }
  }
}
await browser.close();
server.close();
process.exit(failed ? 1 : 0);
