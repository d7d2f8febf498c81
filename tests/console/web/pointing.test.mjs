// Clicks on the page's screen do what their keys would: each run ends on exactly the replay
// tool's screen for the equivalent keys.
import { describe, test } from "node:test";
import assert from "node:assert/strict";

import { playTokens, replayPixels, sharedGame, waitForCanvas } from "./harness.mjs";

const openShared = sharedGame();

// The clicks of every screen (text row r, column c from 1 is x 8(c-1).., y 16(r-1)..), with the
// keys that give the same screen.
const cases = [
  ["a menu line is its digit", ["click:152,176"], ["1"]],
  ["the second menu line to its last pixel", ["click:263,207"], ["2"]],
  ["the third menu line", ["click:200,215"], ["3"]],
  ["beside the menu is nothing", ["click:264,176", "click:151,176", "click:5,5"], []],
  ["the selection's left triangle", ["1", "Right", "Right", "click:203,280"],
   ["1", "Right", "Right", "Left"]],
  ["the selection's right triangle", ["1", "click:250,272"], ["1", "Right"]],
  ["the selection's board is Enter", ["1", "Right", "click:25,25"], ["1", "Right", "Enter"]],
  ["the rest of the selection's hint is nothing", ["1", "click:160,280", "click:300,300"], ["1"]],
  ["an editor cell from where the frame is", ["3", "Right", "Down", "click:35,45"],
   ["3", "Right", "Down", "Right", "Right", "Down", "Down", "Down", "Enter"]],
  ["the editor's hint is Escape", ["3", "click:5,5", "click:391,159"], ["3", "Enter", "Esc"]],
  ["a cell in play from where the frame is", ["1", "Enter", "Down", "click:25,15"],
   ["1", "Enter", "Down", "Right", "Right", "Enter"]],
  ["outlines take the cell right and below them, the last the last",
   ["1", "Enter", "click:10,50", "click:50,10"],
   ["1", "Enter", "Right", "Down", "Down", "Down", "Down", "Enter", "Right", "Right", "Right",
    "Up", "Up", "Up", "Enter"]],
  ["the play hint is Escape", ["1", "Enter", "Enter", "click:0,150"], ["1", "Enter", "Enter", "Esc"]],
  ["elsewhere in play is nothing, and no click quits",
   ["1", "Enter", "click:300,8", "click:51,51", "click:639,479"], ["1", "Enter"]],
  ["in order with typed keys", ["3", "Esc", "Right", "click:5,5", "Down", "Enter"],
   ["3", "Esc", "Right", "Left", "Enter", "Down", "Enter"]],
  ["the mouse's other button is no click", ["1", "Enter", "right:25,15", "right:0,150"],
   ["1", "Enter"]],
  ["a pen taps as the mouse clicks", ["1", "Enter", "pen:25,15", "pen:0,150"],
   ["1", "Enter", "Right", "Right", "Down", "Enter", "Esc"]],
];

// The random setup's board depends on the clock: the page's is fixed to the replay tool's.
const clock = "01:02:03.04";
const fixClock = (page) => page.clock.setFixedTime(new Date(`2024-05-01T${clock}0Z`));

// The default viewport (1280×720) shows the screen at a scale that is not whole; 1300×1100 at
// a whole scale of 2.
describe("clicks on the screen", () => {
  for (const [name, withClicks, withKeys] of cases) {
    test(name, async () => {
      const game = await openShared({}, fixClock);
      try {
        await playTokens(game.page, withClicks);
        await waitForCanvas(game.page, replayPixels(withKeys, clock));
        assert.deepEqual(game.problems, []);
      } finally {
        await game.close();
      }
    });
  }

  test("a random game played by clicks, at a whole scale", async () => {
    const game = await openShared({ viewport: { width: 1300, height: 1100 } }, fixClock);
    try {
      assert.equal(await game.page.evaluate(() => document.getElementById("sharp").hidden), true);
      await playTokens(game.page, ["click:200,200", "click:45,45", "click:0,150", "click:12,0"]);
      await waitForCanvas(game.page, replayPixels(
        ["2", "Right", "Right", "Right", "Right", "Down", "Down", "Down", "Down", "Enter", "Esc",
         "Right", "Enter"], clock));
      assert.deepEqual(game.problems, []);
    } finally {
      await game.close();
    }
  });
});
