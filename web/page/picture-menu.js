// SPDX-License-Identifier: MIT
// The picture's menu: its items, their shortcuts wherever the focus is, and the menu on the
// view, opened by a right click.
import { ToWorker } from "./messages.js";
import { WithTexts } from "./recipe-png.js";

const $ = (id) => document.getElementById(id);

// Each item's shortcut as its aria-keyshortcuts says it ("Control+Shift+C"), Control being
// Command on a Mac.
function Shortcut(item) {
  const keys = item.getAttribute("aria-keyshortcuts").split("+");
  const key = keys.pop();
  return { ctrl: keys.includes("Control"), shift: keys.includes("Shift"), alt: keys.includes("Alt"), code: `Key${key}`, action: item.id };
}

export class TPictureMenu {
  constructor(session, picture, errorBox, openPicture) {
    this.session = session;
    this.picture = picture;
    this.errorBox = errorBox;
    this.menu = $("PictureMenu");
    this.items = [...this.menu.querySelectorAll("[role=menuitem]")];
    this.shortcuts = this.items.map(Shortcut);
    this.recipeAnswers = []; // the menu's items waiting for the worker's picture and recipe
    this.focusBefore = null;
    this.actions = {
      CopyPicture: () => this.CopyPicture(),
      SavePicture: () => this.SavePicture(),
      CopyValues: async () => this.CopyText((await this.Recipe()).command),
      CopyLink: async () => this.CopyText(LinkToValues((await this.Recipe()).values)),
      OpenPicture: openPicture,
    };

    session.On("recipe", (recipe) => this.recipeAnswers.shift()(recipe));
    picture.addEventListener("drawn", () => this.items.forEach((item) => (item.disabled = false)), { once: true });
    document.addEventListener("keydown", (event) => this.Shortcut(event), true);
    $("ScrollBox1").addEventListener("contextmenu", (event) => {
      event.preventDefault();
      this.Open(event.clientX, event.clientY);
    });
    for (const item of this.items) {
      item.addEventListener("click", () => this.Trigger(item.id));
    }
    this.menu.addEventListener("keydown", (event) => this.MenuKey(event));
    document.addEventListener("pointerdown", (event) => {
      if (!this.menu.contains(event.target)) {
        this.Close();
      }
    });
  }

  // The trace picture as it stands and its recipe: the canvas may lag it by a refresh.
  Recipe() {
    return new Promise((resolve) => {
      this.recipeAnswers.push(resolve);
      this.session.Post(ToWorker.Recipe());
    });
  }

  async PictureBlob() {
    const recipe = await this.Recipe();
    const png = await this.picture.Png(recipe.picture);
    return new Blob([WithTexts(png, recipe.texts.flat())], { type: "image/png" });
  }

  async CopyPicture() {
    try {
      await navigator.clipboard.write([new ClipboardItem({ "image/png": this.PictureBlob() })]);
    } catch (error) {
      this.errorBox.Show(`The clipboard did not take the picture: ${error.message}`);
    }
  }

  async SavePicture() {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(await this.PictureBlob());
    link.download = "orbilux.png";
    link.click();
    setTimeout(() => URL.revokeObjectURL(link.href), 60000);
  }

  async CopyText(text) {
    try {
      await navigator.clipboard.writeText(text);
    } catch (error) {
      this.errorBox.Show(`The clipboard did not take the text: ${error.message}`);
    }
  }

  Trigger(action) {
    this.Close();
    if (!$(action).disabled) {
      this.actions[action]();
    }
  }

  Shortcut(event) {
    const shortcut = this.shortcuts.find(
      (s) => s.code === event.code && s.ctrl === (event.ctrlKey || event.metaKey) && s.shift === event.shiftKey && s.alt === event.altKey
    );
    if (shortcut && !this.errorBox.open) {
      event.preventDefault();
      event.stopPropagation();
      this.Trigger(shortcut.action);
    }
  }

  Open(x, y) {
    this.focusBefore = document.activeElement;
    this.menu.hidden = false;
    this.menu.style.left = `${Math.max(0, Math.min(x, innerWidth - this.menu.offsetWidth))}px`;
    this.menu.style.top = `${Math.max(0, Math.min(y, innerHeight - this.menu.offsetHeight))}px`;
    (this.items.find((item) => !item.disabled) ?? this.items[0]).focus();
  }

  Close() {
    if (!this.menu.hidden) {
      this.menu.hidden = true;
      this.focusBefore?.focus?.();
    }
  }

  MenuKey(event) {
    const enabled = this.items.filter((item) => !item.disabled);
    const at = enabled.indexOf(document.activeElement);
    if (event.key === "Escape" || event.key === "Tab") {
      event.preventDefault();
      this.Close();
    } else if (event.key === "ArrowDown" || event.key === "ArrowUp") {
      event.preventDefault();
      const step = event.key === "ArrowDown" ? 1 : enabled.length - 1;
      enabled[(at + step) % enabled.length]?.focus();
    }
  }
}

function LinkToValues(values) {
  const url = new URL(location.href);
  url.search = "";
  url.hash = "";
  url.searchParams.set("values", values);
  return url.href;
}
