// The game's screens on the page's canvas, pixel for pixel against the replay tool.
import assert from "node:assert/strict";
import { describe, test } from "node:test";

import { canvasPixels, litCells, pressKeys, replayPixels, sharedGame,
         waitForCanvas } from "./harness.mjs";

const openShared = sharedGame();

// Opens the game, types `keys` and checks the canvas against the replay of the same keys.
async function playAndCompare(keys, { clock, contextOptions, beforeLoad } = {}) {
  const game = await openShared(contextOptions, beforeLoad);
  try {
    await pressKeys(game.page, keys);
    const pixels = await waitForCanvas(game.page, replayPixels(keys, clock));
    assert.deepEqual(game.problems, []);
    return pixels;
  } finally {
    await game.close();
  }
}

const rights = (count) => Array(count).fill("Right");

describe("screens match the replay tool", () => {
  const cases = [
    ["the title screen", []],
    ["the title screen ignores keys that are not a choice", ["Up", "Enter", "Esc", "q", "Q", "x"]],
    ["a game played to a known board, with the frame",
     ["1", "Enter", "Right", "Enter", "Down", "Enter", "Right", "Right", "Down", "Enter", "Up"]],
    ["a restart brings the starting board back", ["1", "Right", "Enter", "Enter", "Down", "Esc"]],
    ["the editor with a few cells drawn", ["3", "Enter", "Right", "Right", "Enter", "Down", "Enter",
                                           "Left", "Down", "Enter"]],
    ["a drawn board played", ["3", "Enter", "Down", "Right", "Enter", "Esc", "Right", "Enter"]],
  ];
  for (let puzzle = 0; puzzle < 5; puzzle++) {
    cases.push([`puzzle ${puzzle + 1} on the selection screen`, ["1", ...rights(puzzle)]]);
    cases.push([`puzzle ${puzzle + 1} chosen and played`,
                ["1", ...rights(puzzle), "Enter", "Down", "Enter"]]);
  }
  cases.push(["the selection pages back with Left", ["1", "Right", "Right", "Left"]]);
  for (const [name, keys] of cases) {
    test(name, () => playAndCompare(keys));
  }
});

describe("a random board", () => {
  // Each clock seeds a different board; the replay tool's --clock seeds the same one.
  for (const [clock, count] of [["01:02:03.04", 6], ["09:00:00.01", 5], ["15:15:15.15", 4]]) {
    test(`at ${clock} has ${count} lit cells and comes back with Escape`, async () => {
      const beforeLoad = (page) => page.clock.setFixedTime(new Date(`2024-05-01T${clock}0Z`));
      const pixels = await playAndCompare(["2"], { clock, beforeLoad });
      assert.equal(litCells(pixels), count);
      await playAndCompare(["2", "Enter", "Right", "Enter", "Esc"], { clock, beforeLoad });
    });
  }

  test("on the real clock has 1 to 10 lit cells", async () => {
    const game = await openShared();
    try {
      await pressKeys(game.page, ["2"]);
      let lit = 0;
      const deadline = Date.now() + 5000;
      while (lit === 0 && Date.now() < deadline) lit = litCells(await canvasPixels(game.page));
      assert.ok(lit >= 1 && lit <= 10, `${lit} lit cells`);
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });
});
