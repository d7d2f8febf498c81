// "Save recording": the game played in the tab downloads as an animated PNG whose every frame
// is the replay tool's screen for the inputs so far, each shown 250 ms.
import assert from "node:assert/strict";
import fs from "node:fs";
import { describe, test } from "node:test";

import { decodeApng, difference, playTokens, replayPixels, sharedGame,
         waitForCanvas } from "./harness.mjs";

const openShared = sharedGame();
const FrameMs = 250;

// The download of a click on the button, decoded, and its file name.
async function saved(page, button = "#save") {
  const [download] = await Promise.all([page.waitForEvent("download"), page.click(button)]);
  return { name: download.suggestedFilename(), ...decodeApng(fs.readFileSync(await download.path())) };
}

// The frames the replay tool gives: the screen before the first token and after each one, a
// screen that did not change adding its time to the one before.
function replayFrames(tokens, clock) {
  const frames = [];
  for (let count = 0; count <= tokens.length; count++) {
    const rgba = replayPixels(tokens.slice(0, count), clock);
    if (frames.length && frames[frames.length - 1].rgba.equals(rgba)) {
      frames[frames.length - 1].ms += FrameMs;
    } else {
      frames.push({ ms: FrameMs, rgba });
    }
  }
  return frames;
}

function assertSameFrames(got, want) {
  assert.equal(got.frames.length, want.length, "the number of frames");
  got.frames.forEach((frame, i) => {
    assert.equal(difference(frame.rgba, want[i].rgba), "", `frame ${i}`);
    assert.equal(frame.ms, want[i].ms, `the time of frame ${i}`);
  });
}

describe("Save recording", () => {
  const cases = [
    ["a puzzle played with keys and clicks, and keys that change nothing",
     ["1", "Right", "x", "Enter", "Enter", "click:25,15", "Down", "x", "click:0,150", "Right"]],
    ["the editor, then play", ["3", "Enter", "Right", "Enter", "Esc", "Down", "Enter"]],
    ["the end by Q", ["1", "Enter", "Right", "Enter", "q"]],
  ];
  for (const [name, tokens] of cases) {
    test(name, async () => {
      const game = await openShared();
      try {
        await playTokens(game.page, tokens);
        if (!tokens.includes("q")) await waitForCanvas(game.page, replayPixels(tokens));
        else await game.page.waitForFunction(() => window.quorbel.state === "ended");
        const recording = await saved(game.page);
        assert.match(recording.name, /^quorbel-\d{8}-\d{6}\.png$/);
        assert.deepEqual([recording.width, recording.height, recording.plays], [640, 480, 0]);
        assertSameFrames(recording, replayFrames(tokens));
        assert.deepEqual(game.problems, []);
      } finally {
        await game.close();
      }
    });
  }

  test("a random board at the page's clock, saved twice as the game goes on", async () => {
    const clock = "09:08:07.06";
    const game = await openShared({}, (page) =>
      page.clock.setFixedTime(new Date(`2026-01-02T${clock}0Z`)));
    try {
      const first = ["2", "Right", "Enter"];
      await playTokens(game.page, first);
      await waitForCanvas(game.page, replayPixels(first, clock));
      assertSameFrames(await saved(game.page), replayFrames(first, clock));
      const more = [...first, "Down", "Enter", "Esc"];
      await playTokens(game.page, more.slice(first.length));
      await waitForCanvas(game.page, replayPixels(more, clock));
      assertSameFrames(await saved(game.page), replayFrames(more, clock));
    } finally {
      await game.close();
    }
  });

  test("on a phone the button is on the pad", async () => {
    const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                    hasTouch: true };
    const game = await openShared(phone);
    try {
      assert.equal(await game.page.evaluate(() => document.getElementById("save").parentElement.id),
                   "pad");
      await game.page.tap('#pad [data-key="1"]');
      await waitForCanvas(game.page, replayPixels(["1"]));
      assertSameFrames(await saved(game.page), replayFrames(["1"]));
      assert.equal(await game.page.evaluate(() => scrollY), 0);
    } finally {
      await game.close();
    }
  });
});
