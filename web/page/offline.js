// SPDX-License-Identifier: MIT
// The page kept for use offline by its service worker, registered once the page has
// loaded (its own files come first). When a new build has been served and its worker is
// ready, the page says so and reloads into it when told: a reload of its own would lose
// the picture on the canvas.
let reloadAsked = false;

function OfferReload(waiting) {
  if (document.getElementById("NewVersion")) {
    return;
  }
  const notice = document.createElement("div");
  notice.id = "NewVersion";
  notice.setAttribute("role", "status");
  notice.textContent = "A new version of Orbilux is ready. ";
  Object.assign(notice.style, {
    position: "fixed",
    right: "8px",
    bottom: "8px",
    padding: "6px 8px",
    background: "#ffffe1",
    border: "1px solid #7a7a7a",
    zIndex: "10",
  });
  const reload = document.createElement("button");
  reload.type = "button";
  reload.textContent = "Reload";
  reload.style.font = "inherit";
  reload.addEventListener("click", () => {
    reloadAsked = true;
    reload.disabled = true;
    waiting.postMessage({ type: "takeOver" });
  });
  notice.append(reload);
  document.body.append(notice);
}

// A browser with no service workers has the page as before, only not offline.
if ("serviceWorker" in navigator) {
  navigator.serviceWorker.addEventListener("controllerchange", () => {
    if (reloadAsked) {
      location.reload();
    }
  });

  addEventListener("load", async () => {
    let registration;
    try {
      registration = await navigator.serviceWorker.register("service-worker.js", { type: "module" });
    } catch {
      return; // from file://, a browser that keeps no workers here or none of modules: online only
    }
    // A page of the first build has no controller yet: its worker takes it over unasked.
    const offerOnceInstalled = (worker) => {
      if (worker.state === "installed" && navigator.serviceWorker.controller) {
        OfferReload(worker);
      }
    };
    if (registration.waiting) {
      offerOnceInstalled(registration.waiting);
    }
    registration.addEventListener("updatefound", () => {
      const installing = registration.installing;
      installing?.addEventListener("statechange", () => offerOnceInstalled(installing));
    });
  });
}
