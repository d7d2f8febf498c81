// The page before the game runs: the loading notice, a load that fails and its retry, the icon
// and the manifest that make it an app of its own, and the fullscreen button.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { decodePngImage, desktopIcon, pressKeys, replayPixels, sharedGame,
         waitForCanvas } from "./harness.mjs";

const openShared = sharedGame();

describe("loading", () => {
  test("says Loading… until the first frame, and fetches the WebAssembly once", async () => {
    let release;
    const held = new Promise((resolve) => { release = resolve; });
    let fetches = 0;
    const game = await openShared.page({}, (page) =>
      page.route("**/quorbel.wasm", async (route) => {
        fetches++;
        await held;
        await route.continue();
      }));
    try {
      const { page } = game;
      const notice = page.locator("#load-notice");
      assert.ok(await notice.isVisible());
      assert.equal(await notice.innerText(), "Loading…");
      assert.equal(await page.evaluate(() => window.quorbel.presents), 0);
      release();
      await page.waitForFunction(() => window.quorbel.presents > 0);
      await notice.waitFor({ state: "hidden" });
      await waitForCanvas(page, replayPixels([]));
      // The page's early request for it is the one the program uses.
      assert.equal(fetches, 1);
      assert.deepEqual(game.problems, []);
    } finally {
      release();
      await game.close();
    }
  });

  const answer = (response) => (route) => route.fulfill(response);
  const failures = [
    ["the WebAssembly is not found", "**/quorbel.wasm", answer({ status: 404, body: "" })],
    ["the script is not found", "**/quorbel.js", answer({ status: 404, body: "" })],
    ["the WebAssembly is not WebAssembly", "**/quorbel.wasm",
     answer({ status: 200, contentType: "application/wasm", body: "<html>not here</html>" })],
    // The network fails before any answer.
    ["the connection is reset", "**/quorbel.wasm", (route) => route.abort("connectionreset")],
    ["the network is gone", "**/quorbel.wasm", (route) => route.abort("internetdisconnected")],
    ["the host's name is not found", "**/quorbel.wasm", (route) => route.abort("namenotresolved")],
    ["the script's connection is reset", "**/quorbel.js",
     (route) => route.abort("connectionreset")],
  ];
  for (const [name, url, handler] of failures) {
    test(`that fails (${name}) says so plainly, and Try again loads the game`, async () => {
      const game = await openShared.page({}, (page) => page.route(url, handler));
      try {
        const { page } = game;
        await page.waitForFunction(() => window.quorbel.state === "failed");
        const notice = page.locator("#load-notice");
        assert.ok(await notice.isVisible());
        assert.equal(await page.locator("#load-text").innerText(), "The game could not be loaded.");
        const retry = page.locator("#retry");
        assert.equal(await retry.innerText(), "Try again");
        assert.equal(await page.evaluate(() => document.activeElement.id), "retry");
        assert.ok(game.problems.some((problem) => /could not be loaded/.test(problem)),
                  "the reason is in the console");
        await page.unroute(url);
        await retry.click();
        await page.waitForFunction(() => window.quorbel.presents > 0);
        assert.equal(await notice.isVisible(), false);
        await pressKeys(page, ["1"]);
        await waitForCanvas(page, replayPixels(["1"]));
      } finally {
        await game.close();
      }
    });
  }

  test("a WebAssembly served as another type plays, after one warning in the console", async () => {
    const game = await openShared({}, (page) =>
      page.route("**/quorbel.wasm", async (route) => {
        const response = await route.fetch();
        await route.fulfill({ response, headers: { ...response.headers(),
                                                   "content-type": "application/octet-stream" } });
      }));
    try {
      await pressKeys(game.page, ["1"]);
      await waitForCanvas(game.page, replayPixels(["1"]));
      assert.equal(game.problems.length, 1, game.problems.join("\n"));
      assert.match(game.problems[0], /^console warning: .*application\/wasm/);
    } finally {
      await game.close();
    }
  });
});

describe("an app of its own", () => {
  test("its icons, in the tab and in the manifest, are the desktop icon", async () => {
    const game = await openShared();
    try {
      const { page } = game;
      const fetchPng = async (url) => {
        const response = await page.request.get(url);
        assert.equal(response.status(), 200, url);
        assert.equal(response.headers()["content-type"], "image/png", url);
        return decodePngImage(await response.body());
      };
      const links = await page.evaluate(() =>
        [...document.querySelectorAll("link[rel~=icon], link[rel=apple-touch-icon]")]
          .map((link) => link.href));
      assert.ok(links.length >= 1, "the page names its icon");
      const session = await page.context().newCDPSession(page);
      const { errors, manifest } = await session.send("Page.getAppManifest");
      assert.deepEqual(errors, []);
      assert.equal(manifest.name, "Quorbel");
      assert.equal(manifest.display, "kStandalone");
      assert.equal(manifest.backgroundColor, "rgba(0,0,0,1)");
      // Each declared size is the picture's, and there are the sizes an installed app's icons
      // are made from.
      const declared = manifest.icons.map((icon) => icon.sizes);
      assert.ok(["192x192", "512x512"].every((size) => declared.includes(size)), `${declared}`);
      const icons = [...links.map((url) => ({ url })), ...manifest.icons];
      for (const { url, sizes } of icons) {
        const icon = await fetchPng(url);
        assert.equal(sizes ?? `${icon.width}x${icon.width}`, `${icon.width}x${icon.height}`, url);
        assert.ok(icon.rgba.equals(desktopIcon(icon.width).rgba), `${url} is the desktop icon`);
      }
      // Chromium would install it (its test profile is incognito, where none is installed).
      const { installabilityErrors } = await session.send("Page.getInstallabilityErrors");
      assert.deepEqual(installabilityErrors.filter((error) => error.errorId !== "in-incognito"), []);
      await session.detach();
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });

  test("a fullscreen button fills the screen with the game and gives it back", async () => {
    const game = await openShared();
    try {
      const { page } = game;
      const button = page.locator("#fullscreen");
      assert.ok(await button.isVisible());
      await button.click();
      await page.waitForFunction(() => document.fullscreenElement === document.documentElement);
      await pressKeys(page, ["1", "Right"]);
      await waitForCanvas(page, replayPixels(["1", "Right"]));
      await button.click();
      await page.waitForFunction(() => document.fullscreenElement === null);
      await pressKeys(page, ["Enter"]);
      await waitForCanvas(page, replayPixels(["1", "Right", "Enter"]));
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });
});
