// The page on a phone (Chromium's phone emulation: touch, 3 device pixels per CSS pixel): it fits
// without scrolling, shows the board large enough for a finger, and taps and the pad play.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { browserKey, decodePngImage, pagePoint, replayPixels, sharedGame,
         waitForCanvas } from "./harness.mjs";

const openShared = sharedGame();

const Ratio = 3;
const Portrait = { width: 390, height: 844 };
const Landscape = { width: 844, height: 390 };
// The smallest portrait screen 320 wide whose magnified cells reach 36 CSS pixels (docs/web.md).
const Small = { width: 320, height: 659 };
const phone = (viewport) => ({ viewport, deviceScaleFactor: Ratio, isMobile: true, hasTouch: true });
// The region the game names as worth magnifying: its board, outlines included.
const Board = { left: 0, top: 0, width: 51, height: 51 };

async function withPhone(viewport, body, beforeLoad) {
  const game = await openShared(phone(viewport), beforeLoad);
  try {
    await body(game.page);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
}

// The page fits the phone's screen, and the magnified board is where a finger can press it.
async function checkFits(page, viewport, expectedPixels) {
  const layout = await page.evaluate(() => {
    const box = (id) => document.getElementById(id).getBoundingClientRect().toJSON();
    return { scrollWidth: document.documentElement.scrollWidth,
             scrollHeight: document.documentElement.scrollHeight,
             innerWidth, innerHeight, zoom: visualViewport.scale,
             stage: box("stage"), magnifier: box("magnifier"), pad: box("pad") };
  });
  const { stage, magnifier, pad } = layout;
  // Nothing to scroll and nothing to zoom out of: the layout viewport is the phone's.
  assert.deepEqual([layout.innerWidth, layout.innerHeight, layout.zoom],
                   [viewport.width, viewport.height, 1]);
  assert.ok(layout.scrollWidth <= viewport.width && layout.scrollHeight <= viewport.height,
            `the page scrolls: ${layout.scrollWidth}x${layout.scrollHeight}`);
  for (const [name, box] of Object.entries({ stage, magnifier, pad })) {
    assert.ok(box.left >= 0 && box.top >= 0 && box.right <= viewport.width + 0.01 &&
              box.bottom <= viewport.height + 0.01, `${name} is on the screen`);
  }
  const apart = (a, b) => a.right <= b.left || b.right <= a.left || a.bottom <= b.top ||
                          b.bottom <= a.top;
  assert.ok(apart(stage, magnifier) && apart(stage, pad) && apart(magnifier, pad), "no overlap");
  if (viewport.height > viewport.width) {
    assert.ok(Math.abs(stage.width - viewport.width) < 0.01, "the screen spans the width");
  }
  assert.ok(Math.abs(stage.width * 3 - stage.height * 4) < 0.1, "the screen keeps its shape");
  const cell = (magnifier.width * 10) / Board.width;
  assert.ok(cell >= 36, `a magnified cell is ${cell} CSS pixels`);

  // What the phone's screen shows there: each screen pixel of the board as a square of whole
  // device pixels, read at its centre.
  const shot = decodePngImage(await page.screenshot());
  const perPixel = (magnifier.width * Ratio) / Board.width;
  assert.ok(Number.isInteger(Math.round(perPixel * 1000) / 1000), "whole device pixels");
  let differing = 0;
  for (let y = 0; y < Board.height; y++) {
    for (let x = 0; x < Board.width; x++) {
      const sx = Math.floor((magnifier.left + ((x + 0.5) * magnifier.width) / Board.width) * Ratio);
      const sy = Math.floor((magnifier.top + ((y + 0.5) * magnifier.height) / Board.height) * Ratio);
      const seen = shot.rgba.readUInt32LE((sy * shot.width + sx) * 4);
      const expected = expectedPixels.readUInt32LE(((Board.top + y) * 640 + Board.left + x) * 4);
      if (seen !== expected) differing++;
    }
  }
  assert.equal(differing, 0, "the magnified view shows the board's pixels");
}

// A tap at screen pixel (x, y) on the whole screen, or on the magnified board.
async function tap(page, x, y, region = null) {
  const at = await pagePoint(page, x, y, region);
  await page.touchscreen.tap(at.x, at.y);
}
// The phone turned: the browser reports the new size (a resize event, run before the next
// frame's drawing) and draws the page once more.
async function turn(page, viewport) {
  await page.setViewportSize(viewport);
  await page.waitForFunction((width) => innerWidth === width, viewport.width);
  await page.evaluate(() => new Promise((resolve) =>
    requestAnimationFrame(() => requestAnimationFrame(resolve))));
}
const tapPad = (page, token) => page.locator(`#pad [data-key="${browserKey(token)}"]`).tap();

describe("a phone", () => {
  for (const [name, viewport] of [["portrait", Portrait], ["landscape", Landscape],
                                  ["a small portrait", Small]]) {
    test(`in ${name}: no scroll, a board for fingers, and taps on it and on the screen play`, () =>
      withPhone(viewport, async (page) => {
        await tapPad(page, "1");
        await tapPad(page, "Enter");
        // A cell of the magnified board, then the hint on the small screen.
        await tap(page, 35, 25, Board);
        let keys = ["1", "Enter", "Right", "Right", "Right", "Down", "Down", "Enter"];
        const pressed = await waitForCanvas(page, replayPixels(keys));
        await checkFits(page, viewport, pressed);
        await tap(page, 20, 150);
        keys = [...keys, "Esc"];
        await waitForCanvas(page, replayPixels(keys));
      }));
  }

  test("turned, refits: landscape and back", () =>
    withPhone(Portrait, async (page) => {
      const keys = ["3", "Enter", "Right", "Enter"];
      for (const token of keys) await tapPad(page, token);
      const pixels = await waitForCanvas(page, replayPixels(keys));
      await checkFits(page, Portrait, pixels);
      await turn(page, Landscape);
      await checkFits(page, Landscape, pixels);
      await tap(page, 5, 45, Board);
      const more = [...keys, "Left", "Down", "Down", "Down", "Down", "Enter"];
      const after = await waitForCanvas(page, replayPixels(more));
      await turn(page, Portrait);
      await checkFits(page, Portrait, after);
    }));
});

describe("the pad", () => {
  test("has thumb-sized keys, Q at the far end from Esc, and sends exactly its keys", () =>
    withPhone(Portrait, async (page) => {
      const buttons = await page.locator("#pad button[data-key]").evaluateAll((all) =>
        all.map((button) => {
          const box = button.getBoundingClientRect();
          return { key: button.dataset.key, x: box.x + box.width / 2, y: box.y + box.height / 2,
                   width: box.width, height: box.height };
        }));
      for (const button of buttons) {
        assert.ok(button.width >= 44 && button.height >= 44, `${button.key} is thumb-sized`);
      }
      const escape = buttons.find((button) => button.key === "Escape");
      const distance = (button) => Math.hypot(button.x - escape.x, button.y - escape.y);
      const farthest = buttons.reduce((a, b) => (distance(b) > distance(a) ? b : a));
      assert.equal(farthest.key, "q");
      // Each button, in an order that shows it on the screen.
      const taps = ["1", "Right", "Down", "Enter", "Left", "Enter", "Up", "Enter", "Esc", "2", "3",
                    "Right"];
      for (const token of taps) await tapPad(page, token);
      await waitForCanvas(page, replayPixels(taps));
      await tapPad(page, "q");
      await page.waitForFunction(() => window.quorbel.state === "ended");
    }));

  test("arrows repeat while held, after a delay, and stop when let go or slid off", async () => {
    const game = await openShared(phone(Portrait), (page) => page.clock.install());
    try {
      const { page } = game;
      const session = await page.context().newCDPSession(page);
      const touch = (type, point) => session.send("Input.dispatchTouchEvent",
                                                  { type, touchPoints: point ? [point] : [] });
      const centre = async (key) => {
        const box = await page.locator(`#pad [data-key="${key}"]`).boundingBox();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2 };
      };
      for (const token of ["1", "Enter"]) await tapPad(page, token);
      // From here on the page's time moves only when the test moves it.
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
      const right = await centre("ArrowRight");
      await touch("touchStart", right);
      await page.clock.runFor(499);
      await waitForCanvas(page, replayPixels(["1", "Enter", "Right"]));
      await page.clock.runFor(1);
      await waitForCanvas(page, replayPixels(["1", "Enter", "Right", "Right"]));
      await page.clock.runFor(33 * 2);
      const held = ["1", "Enter", "Right", "Right", "Right", "Right"];
      await waitForCanvas(page, replayPixels(held));
      await touch("touchEnd");
      await page.clock.runFor(2000);
      await waitForCanvas(page, replayPixels(held));
      // Held, then slid off the button before the repeat begins.
      const down = await centre("ArrowDown");
      await touch("touchStart", down);
      await touch("touchMove", { x: down.x, y: down.y - 200 });
      await page.clock.runFor(2000);
      await touch("touchEnd");
      await waitForCanvas(page, replayPixels([...held, "Down"]));
      await session.detach();
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });

  test("a second held arrow repeats until its own touch lets go, not the first's", async () => {
    const game = await openShared(phone(Portrait), (page) => page.clock.install());
    try {
      const { page } = game;
      const session = await page.context().newCDPSession(page);
      // Touches by id: a start names every touch down, an end the ones that let go.
      const touches = (type, points) => session.send("Input.dispatchTouchEvent",
                                                     { type, touchPoints: points });
      const centre = async (key, id) => {
        const box = await page.locator(`#pad [data-key="${key}"]`).boundingBox();
        return { x: box.x + box.width / 2, y: box.y + box.height / 2, id };
      };
      // Into play, the frame at the right edge, where a held Right moves it no further.
      const start = ["1", "Enter", "Right", "Right", "Right", "Right"];
      for (const token of start) await tapPad(page, token);
      await page.clock.pauseAt((await page.evaluate(() => Date.now())) + 1000);
      const right = await centre("ArrowRight", 0);
      const left = await centre("ArrowLeft", 1);
      await touches("touchStart", [right]);
      await page.clock.runFor(100);
      await touches("touchStart", [right, left]);
      await page.clock.runFor(100);
      await touches("touchEnd", [right]);  // Right lets go; Left is still held
      let keys = [...start, "Right", "Left"];
      await waitForCanvas(page, replayPixels(keys));
      await page.clock.runFor(400 + 33);
      keys = [...keys, "Left", "Left"];
      await waitForCanvas(page, replayPixels(keys));
      await touches("touchEnd", []);
      await page.clock.runFor(2000);
      await waitForCanvas(page, replayPixels(keys));
      await session.detach();
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });

  test("the veil says Tap to play, and the pad clears it", () =>
    withPhone(Portrait, async (page) => {
      const notice = page.locator("#focus-notice");
      await page.evaluate(() => document.getElementById("stage").blur());
      await notice.waitFor({ state: "visible" });
      assert.equal(await notice.textContent(), "Tap to play");
      await tapPad(page, "1");
      await notice.waitFor({ state: "hidden" });
      await waitForCanvas(page, replayPixels(["1"]));
    }));
});
