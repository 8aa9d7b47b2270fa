// SPDX-License-Identifier: MIT
// ESLint over the page's JavaScript, its worker, its tests and its server (make lint).
import js from "@eslint/js";
import globals from "globals";

export default [
  js.configs.recommended,
  {
    rules: {
      "no-unused-vars": ["error", { argsIgnorePattern: "^_" }],
      eqeqeq: "error",
      "no-var": "error",
      "prefer-const": "error",
    },
  },
  // Every script of the page is an ES module: the page's in the browser, its worker in a
  // worker, its service worker in a service worker.
  {
    files: ["page/**/*.js"],
    languageOptions: { sourceType: "module", globals: globals.browser },
  },
  { files: ["page/worker.js"], languageOptions: { globals: globals.worker } },
  { files: ["page/service-worker.js"], languageOptions: { globals: globals.serviceworker } },
  // The tests' hooks run in the page; the rest of the tests and the server in Node.js.
  { files: ["tests/page-hooks.js"], languageOptions: { sourceType: "module", globals: globals.browser } },
  { files: ["**/*.mjs"], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
];
