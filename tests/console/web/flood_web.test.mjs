// A flood of 10 000 keys pressed into the page through Playwright ends on exactly the screen
// that quorbel-replay gives for the same keys. Reuses the page tests' own harness.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import path from "node:path";
import { test } from "node:test";
import { fileURLToPath } from "node:url";

import fs from "node:fs";

import { decodeApng, difference, pressKeys, replayPixels, sharedGame,
         waitForCanvas } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
// The same flood as the window's and the terminal's, from the one generator.
const tokens = execFileSync("python3", [path.join(here, "..", "..", "support", "flood.py")], { encoding: "utf8" })
  .trim().split("\n");

const openShared = sharedGame();

test("10 000 keys end on the replay tool's screen", { timeout: 300_000 }, async () => {
  assert.equal(tokens.length, 10_000);
  const game = await openShared();
  try {
    await pressKeys(game.page, tokens);
    const last = replayPixels(tokens);
    await waitForCanvas(game.page, last, 60_000);
    // The recording keeps at most 10 000 frames, and ends on that screen.
    const [download] = await Promise.all([game.page.waitForEvent("download"),
                                          game.page.click("#save")]);
    const recording = decodeApng(fs.readFileSync(await download.path()), { lastOnly: true });
    assert.ok(recording.count > 5_000 && recording.count <= 10_000, `${recording.count} frames`);
    assert.equal(difference(recording.frames[0].rgba, last), "");
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
});
