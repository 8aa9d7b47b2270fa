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
  // The page's modules run in the browser, its worker in a worker; recipe-png.js is a classic
  // script that the modules find as a global.
  {
    files: ["page/**/*.js"],
    languageOptions: { sourceType: "module", globals: { ...globals.browser, RecipePng: "readonly" } },
  },
  {
    files: ["page/recipe-png.js"],
    languageOptions: { sourceType: "script", globals: { RecipePng: "off", module: "readonly" } },
  },
  { files: ["page/worker.js"], languageOptions: { globals: globals.worker } },
  // The tests' hooks run in the page; the rest of the tests and the server in Node.js.
  { files: ["tests/page-hooks.js"], languageOptions: { sourceType: "module", globals: globals.browser } },
  { files: ["**/*.mjs"], languageOptions: { globals: { ...globals.node, ...globals.browser } } },
];
