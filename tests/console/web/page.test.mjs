// The page around the game: keys, focus, touch, layout and the end of a run.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { browserKey, canvasPixels, pressKeys, replayPixels, sharedGame,
         waitForCanvas } from "./harness.mjs";

const openShared = sharedGame();

// Runs `body` on a fresh page and then checks that the page raised no error.
async function withGame(body, contextOptions) {
  const game = await openShared(contextOptions);
  try {
    await body(game.page);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
}

// Every key changes the board or the move count, so a lost or doubled key shows.
const busyKeys = ["1", "Right", "Enter", "Enter", "Down", "Enter", "Right", "Enter", "Down", "Down",
                  "Enter", "Left", "Enter", "Up", "Enter", "Right", "Right", "Enter", "Down",
                  "Enter", "Enter", "Left", "Left", "Left", "Enter", "Up", "Up", "Enter"];

describe("keys", () => {
  test("typed while the page is busy are neither lost nor duplicated", () =>
    withGame(async (page) => {
      // The page's thread is blocked while the keys arrive; they queue up in the browser.
      const busy = page.evaluate(() => {
        const end = performance.now() + 1500;
        while (performance.now() < end);
      });
      await Promise.all(busyKeys.map((token) => page.keyboard.press(browserKey(token))));
      await busy;
      await waitForCanvas(page, replayPixels(busyKeys));
    }));

  test("arriving in one burst are neither lost nor duplicated", () =>
    withGame(async (page) => {
      await page.evaluate((keys) => {
        const canvas = document.getElementById("screen");
        for (const key of keys) {
          canvas.dispatchEvent(new KeyboardEvent("keydown", { key, bubbles: true, cancelable: true }));
        }
      }, busyKeys.map(browserKey));
      await waitForCanvas(page, replayPixels(busyKeys));
    }));

  test("arrows, Space and Enter do not scroll the page; other keys keep their action", () =>
    withGame(async (page) => {
      const scrollable = await page.evaluate(() =>
        document.scrollingElement.scrollHeight > innerHeight &&
        document.scrollingElement.scrollWidth > innerWidth);
      assert.ok(scrollable, "the page must be larger than the viewport for this test");
      await pressKeys(page, ["1", "Down", "Right", "Left", "Up", " ", "Enter"]);
      await waitForCanvas(page, replayPixels(["1", "Down", "Right", "Left", "Up", " ", "Enter"]));
      assert.deepEqual(await page.evaluate(() => [scrollX, scrollY]), [0, 0]);
      // A key the game has no use for keeps the browser's action.
      await page.keyboard.press("PageDown");
      await page.waitForFunction(() => scrollY > 0);
      const kept = await page.evaluate(() => {
        const canvas = document.getElementById("screen");
        const prevented = (init) =>
          !canvas.dispatchEvent(new KeyboardEvent("keydown", { bubbles: true, cancelable: true,
                                                                ...init }));
        return {
          arrow: prevented({ key: "ArrowDown" }),
          enter: prevented({ key: "Enter" }),
          escape: prevented({ key: "Escape" }),
          reload: prevented({ key: "r", ctrlKey: true }),
          address: prevented({ key: "l", ctrlKey: true }),
          f5: prevented({ key: "F5" }),
          tab: prevented({ key: "Tab" }),
          altLeft: prevented({ key: "ArrowLeft", altKey: true }),
        };
      });
      assert.deepEqual(kept, { arrow: true, enter: true, escape: true, reload: false,
                               address: false, f5: false, tab: false, altLeft: false });
    }, { viewport: { width: 500, height: 400 } }));

  test("Ctrl+C reaches the game as code 3, which ends nothing", () =>
    withGame(async (page) => {
      await pressKeys(page, ["1", "Enter"]);
      await page.keyboard.press("Control+KeyC");
      await pressKeys(page, ["Right", "Enter"]);
      await waitForCanvas(page, replayPixels(["1", "Enter", "0x03", "Right", "Enter"]));
      assert.equal(await page.evaluate(() => window.quorbel.state), "playing");
    }));
});

describe("focus", () => {
  test("the game has focus on load; on blur the page says so, and a click brings it back", () =>
    withGame(async (page) => {
      const notice = page.locator("#focus-notice");
      assert.equal(await page.evaluate(() => document.activeElement.id), "stage");
      assert.equal(await notice.isVisible(), false);
      await page.evaluate(() => document.getElementById("stage").blur());
      await notice.waitFor({ state: "visible" });
      assert.equal(await notice.textContent(), "Click to play");
      await notice.click();
      await notice.waitFor({ state: "hidden" });
      assert.equal(await page.evaluate(() => document.activeElement.id), "stage");
      // The click that brings the focus back presses nothing: the screen is the title's.
      await waitForCanvas(page, replayPixels([]));
      await pressKeys(page, ["1", "Right"]);
      await waitForCanvas(page, replayPixels(["1", "Right"]));
    }));
});

describe("without a touch screen", () => {
  test("there is no pad and no magnified board", () =>
    withGame(async (page) => {
      assert.equal(await page.locator("#pad").isVisible(), false);
      assert.equal(await page.locator("#magnifier").isVisible(), false);
    }));
});

describe("layout", () => {
  const touch = { hasTouch: true, isMobile: true };
  // On a desktop a whole number of device pixels per screen pixel, unless the screen could be a
  // quarter larger or more (below the screen, a row for the fullscreen button); with touch the
  // screen fills the width in portrait and the height beside the pad in landscape.
  const cases = [
    // viewport, device pixel ratio, device pixels per screen pixel, more context options
    [{ width: 1300, height: 1100 }, 1, 2],
    [{ width: 1000, height: 800 }, 2, 3],
    [{ width: 1000, height: 800 }, 1.5, 2],
    [{ width: 1280, height: 720 }, 1, 672 / 480],
    [{ width: 1920, height: 940 }, 1, 892 / 480],
    [{ width: 2560, height: 1400 }, 1, 1352 / 480],
    [{ width: 400, height: 300 }, 1, 1],
    [{ width: 412, height: 915 }, 2.625, (412 * 2.625) / 640, touch],
    [{ width: 915, height: 412 }, 2.625, ((412 * 4) / 3) * 2.625 / 640, touch],
    [{ width: 1024, height: 1366 }, 2, 3.2, touch],
  ];
  for (const [viewport, ratio, scale, more = {}] of cases) {
    const whole = Number.isInteger(scale);
    const name = `${viewport.width}x${viewport.height} at ratio ${ratio}` +
      `${more.hasTouch ? " with touch" : ""}: scale ${Math.round(scale * 1000) / 1000}` +
      `${whole ? "" : " from a whole-scaled copy"}${more.hasTouch ? "" : ", centred"}`;
    test(name, () =>
      withGame(async (page) => {
        const layout = await page.evaluate(() => {
          const stage = document.getElementById("stage").getBoundingClientRect();
          const shown = [...document.querySelectorAll("#screen, #sharp")]
            .filter((canvas) => !canvas.hidden);
          const bottom = Math.max(...[...document.querySelectorAll("#game > *")]
            .map((part) => part.getBoundingClientRect().bottom));
          return { left: stage.left, top: stage.top, width: stage.width, height: stage.height,
                   bottom, shown: shown.map((canvas) => canvas.id),
                   backing: shown[0].width,
                   rendering: getComputedStyle(shown[0]).imageRendering,
                   background: getComputedStyle(document.body).backgroundColor };
        });
        assert.ok(Math.abs(layout.width * ratio - 640 * scale) < 0.5, `width ${layout.width}`);
        assert.ok(Math.abs(layout.height * ratio - 480 * scale) < 0.5, `height ${layout.height}`);
        if (whole) {
          assert.deepEqual([layout.shown, layout.backing, layout.rendering],
                           [["screen"], 640, "pixelated"]);
        } else {
          assert.deepEqual([layout.shown, layout.backing, layout.rendering],
                           [["sharp"], 640 * Math.ceil(scale), "auto"]);
        }
        assert.equal(layout.background, "rgb(0, 0, 0)");
        if (!more.hasTouch && layout.width <= viewport.width) {
          assert.ok(Math.abs(layout.left - (viewport.width - layout.width) / 2) <= 1);
          assert.ok(Math.abs(layout.top - (viewport.height - layout.bottom + layout.top) / 2) <= 1);
        }
        await pressKeys(page, ["1", "Right"]);
        await waitForCanvas(page, replayPixels(["1", "Right"]));
      }, { viewport, deviceScaleFactor: ratio, ...more }));
  }
});

describe("the end of a run", () => {
  test("Q blanks the canvas as before the start and Play again starts a new game", () =>
    withGame(async (page) => {
      await pressKeys(page, ["1", "Enter", "Enter", "q"]);
      await page.waitForFunction(() => window.quorbel.state === "ended");
      const pixels = await canvasPixels(page);
      const blank = await page.evaluate(() => {
        const fresh = document.createElement("canvas");
        fresh.width = 640;
        fresh.height = 480;
        return Array.from(fresh.getContext("2d").getImageData(0, 0, 640, 480).data.slice(0, 4));
      });
      assert.deepEqual(blank, [0, 0, 0, 0]);
      assert.ok(pixels.every((byte) => byte === 0), "the canvas is as before the program");
      assert.equal(await page.evaluate(() => window.quorbel.status), 0);
      const again = page.locator("#again");
      await again.waitFor({ state: "visible" });
      await again.click();
      await page.waitForFunction(() => window.quorbel.state === "playing" && window.quorbel.presents > 0);
      await waitForCanvas(page, replayPixels([]));
      await pressKeys(page, ["3", "Enter"]);
      await waitForCanvas(page, replayPixels(["3", "Enter"]));
    }));

  test("a fatal error shows its report on the canvas and in the console, then ends", async () => {
    const game = await openShared();
    try {
      const { page } = game;
      await pressKeys(page, ["1", "Enter"]);
      const playing = await waitForCanvas(page, replayPixels(["1", "Enter"]));
      // The test build's failing key, then keys typed during the report's pause, which it drops.
      await page.evaluate(() => {
        window.Module.page.keys.push(-2147483647, 13, 13);
        window.Module.page.wakeUp?.();
      });
      const line = "Illegal function call in module WEBTEST at address 0001:1234";
      const deadline = Date.now() + 5000;
      let report = playing;
      while (report.equals(playing) && Date.now() < deadline) report = await canvasPixels(page);
      assert.ok(!report.equals(playing), "the report is on the canvas");
      assert.equal(await page.evaluate(() => window.quorbel.state), "playing", "it waits for a key");
      // Keys during the report's short pause are dropped: type until one ends the run.
      const ended = () => page.evaluate(() => window.quorbel.state === "ended");
      while (!(await ended()) && Date.now() < deadline) {
        await page.keyboard.press("x");
        await page.waitForFunction(() => window.quorbel.state === "ended", null, { timeout: 100 })
          .catch(() => {});
      }
      assert.ok(await ended(), "a key after the pause ends the run");
      assert.ok((await canvasPixels(page)).every((byte) => byte === 0), "the canvas is restored");
      assert.equal(await page.evaluate(() => window.quorbel.status), 1);
      assert.equal(await page.locator("#end-text").textContent(), line);
      assert.deepEqual(game.problems, [`console error: ${line}`]);
    } finally {
      await game.close();
    }
  });
});
