// What a screen reader reads of the page: Chromium's accessibility tree (the one screen readers
// are given) against the replay tool's screen for the same keys, what the live region says, the
// controls it offers and what activating them does, and axe-core's checks on every screen.
import assert from "node:assert/strict";
import { createRequire } from "node:module";
import { describe, test } from "node:test";

import { playTokens, pressKeys, replayPixels, replayReport, sharedGame,
         waitForCanvas } from "./harness.mjs";

const openShared = sharedGame();
const axePath = createRequire(import.meta.url).resolve("axe-core/axe.min.js");

// The random setup's board depends on the clock: the page's is fixed to the replay tool's.
const clock = "01:02:03.04";
const fixClock = (page) => page.clock.setFixedTime(new Date(`2024-05-01T${clock}0Z`));

// Every text the live region is given, in order, as a screen reader would be told it.
const recordSaid = (page) => page.addInitScript(() => {
  window.testSaid = [];
  addEventListener("DOMContentLoaded", () => {
    const said = document.querySelector('[role="status"]');
    new MutationObserver(() => window.testSaid.push(said.textContent))
      .observe(said, { childList: true, characterData: true, subtree: true });
  });
});

async function withGame(body, contextOptions = {}) {
  const game = await openShared(contextOptions, async (page) => {
    await fixClock(page);
    await recordSaid(page);
  });
  try {
    await body(game.page);
    assert.deepEqual(game.problems, []);
  } finally {
    await game.close();
  }
}

// Types each key (or clicks at click:X,Y on the screen) once the game has taken the one before
// and waits for the next.
async function type(page, tokens) {
  await playTokens(page, tokens, () =>
    page.waitForFunction(() => window.Module.page.keys.length === 0 && window.Module.page.wakeUp));
}

// The accessibility tree as screen readers get it: the screen's text rows (each paragraph of
// the game, its texts and buttons joined), the board's cells, the focused one, the buttons and
// the live region's text.
async function readAloud(page) {
  const session = await page.context().newCDPSession(page);
  try {
    const { nodes } = await session.send("Accessibility.getFullAXTree");
    const byId = new Map(nodes.map((node) => [node.nodeId, node]));
    const role = (node) => node.role?.value;
    const property = (node, name) => node.properties?.find((p) => p.name === name)?.value.value;
    const reading = { rows: [], cells: [], focused: null, said: null, buttons: [] };
    const textOf = (node) => role(node) === "StaticText" ? node.name.value
      : (node.childIds || []).map((id) => textOf(byId.get(id))).join("");
    const walk = (node, inGame) => {
      if (!node.ignored) {
        if (role(node) === "group" && node.name?.value.startsWith("Quorbel")) inGame = true;
        if (inGame && role(node) === "paragraph") reading.rows.push(textOf(node));
        if (role(node) === "status") reading.said = textOf(node);
        if (role(node) === "button") reading.buttons.push(node.name.value);
        if (role(node) === "gridcell") {
          reading.cells.push({ name: node.name.value, selected: property(node, "selected") });
        }
        if (property(node, "focused") && role(node) === "gridcell") {
          reading.focused = `${role(node)} ${node.name.value}`;
        }
      }
      for (const id of node.childIds || []) walk(byId.get(id), inGame);
    };
    walk(nodes[0], false);
    return reading;
  } finally {
    await session.detach();
  }
}

// What the replay tool's screen reads as for the same keys: its text rows that are not blank
// (board pixels as blanks), the board's cells, and the cell the frame marks.
function replayReading(tokens) {
  const lines = replayReport(["--text", "--board"], tokens, clock).split("\n");
  const rows = lines.slice(0, 30).map((row) => row.replaceAll("\u2591", " ").trim()).filter(Boolean);
  const cells = [];
  let focused = null;
  if (lines[30] !== "no board") {
    const frame = /^frame (\d) (\d)$/.exec(lines[35]);
    lines.slice(30, 35).forEach((line, r) => [...line].forEach((state, c) => {
      const name = `Row ${r + 1}, column ${c + 1}, ${state === "#" ? "lit" : "dark"}`;
      const selected = !!frame && Number(frame[1]) === r + 1 && Number(frame[2]) === c + 1;
      cells.push({ name, selected });
      if (selected) focused = `gridcell ${name}`;
    }));
  }
  return { rows, cells, focused };
}
const litAfter = (tokens) => replayReport(["--board"], tokens, clock).split("#").length - 1;

async function waitForReading(page, tokens) {
  const expected = replayReading(tokens);
  const deadline = Date.now() + 5000;
  for (;;) {
    const { rows, cells, focused } = await readAloud(page);
    try {
      assert.deepEqual({ rows, cells, focused }, expected);
      return;
    } catch (error) {
      if (Date.now() > deadline) throw error;
    }
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// Key scripts, and every text the live region is given on the way (the title's first).
const Title = "Quorbel - By Korvane";
const scripts = [
  ["the title", [], () => [Title]],
  ["the selection, and the next puzzles", ["1", "Right", "Right"],
   () => [Title, "Puzzle 1", "Puzzle 2", "Puzzle 3"]],
  ["play, a move of the frame saying nothing, a press, a restart",
   ["1", "Enter", "Down", "Right", "Enter", "Up", "Enter", "Esc"],
   () => [Title, "Puzzle 1", "Moves: 0",
          `Pressed row 2, column 2. ${litAfter(["1", "Enter", "Down", "Right", "Enter"])} lit. Moves: 1`,
          `Pressed row 1, column 2. ${litAfter(["1", "Enter", "Down", "Right", "Enter", "Up", "Enter"])} lit. Moves: 2`,
          "Moves: 0"]],
  ["a click's press from where the frame is", ["1", "Enter", "click:35,25"],
   () => [Title, "Puzzle 1", "Moves: 0",
          `Pressed row 3, column 4. ${litAfter(["1", "Enter", "click:35,25"])} lit. Moves: 1`]],
  ["the editor, a cell drawn, and its board played", ["3", "Down", "Enter", "Esc"],
   () => [Title, "Press escape to play", "Pressed row 2, column 1. 1 lit", "Moves: 0"]],
  ["a random board", ["2", "Right"], () => [Title, "Moves: 0"]],
];

describe("what a screen reader reads", () => {
  for (const [name, tokens, said] of scripts) {
    test(name, () => withGame(async (page) => {
      await type(page, tokens);
      await waitForReading(page, tokens);
      assert.deepEqual(await page.evaluate(() => window.testSaid), said());
      assert.equal((await readAloud(page)).said, said().at(-1));
      // The grid's cell holds the focus inside the game, which keeps it.
      assert.equal(await page.locator("#focus-notice").isHidden(), true);
    }));
  }

  test("the canvases are not read: the screen is read once", () => withGame(async (page) => {
    await type(page, ["1", "Enter"]);
    const { rows } = await readAloud(page);
    assert.deepEqual(rows, ["Moves:  0", "Press escape to restart"]);
    const roles = await page.evaluate(() => [...document.querySelectorAll("canvas")]
      .map((canvas) => canvas.getAttribute("aria-hidden")));
    assert.deepEqual(roles, ["true", "true", "true"]);
  }));

  test("the end: the thanks and Play again, which the keyboard presses", () =>
    withGame(async (page) => {
      await type(page, ["1", "Enter"]);
      await pressKeys(page, ["q"]);
      await page.waitForFunction(() => window.quorbel.state === "ended");
      const reading = await readAloud(page);
      assert.deepEqual(reading.rows, ["Thanks for playing."]);
      assert.deepEqual(reading.cells, []);
      assert.ok(reading.buttons.includes("Play again"));
      assert.equal(await page.evaluate(() => document.activeElement.id), "again");
      const description = await page.locator("#again").evaluate((button) =>
        document.getElementById(button.getAttribute("aria-describedby")).textContent);
      assert.equal(description, "Thanks for playing.");
      await pressKeys(page, ["Enter"]);
      await page.waitForFunction(() => window.quorbel.presents > 0 && window.quorbel.state === "playing");
      await waitForReading(page, []);
    }));
});

// Controls activated as a screen reader activates them (a click on the element, with no
// pointer), each ending on the replay tool's screen for the keys it stands for.
const activations = [
  ["a menu line", [], ["button", "1) Normal Mode"], ["1"]],
  ["the selection's right triangle", ["1"], ["button", "►"], ["1", "Right"]],
  ["the selection's left triangle", ["1", "Right", "Right"], ["button", "◄"],
   ["1", "Right", "Right", "Left"]],
  ["the selection's board", ["1", "Right"], ["gridcell", /^Row 3, column 3,/], ["1", "Right", "Enter"]],
  ["a cell in play, from where the frame is", ["1", "Enter", "Right"],
   ["gridcell", /^Row 4, column 1,/], ["1", "Enter", "Right", "Left", "Down", "Down", "Down", "Enter"]],
  ["the play hint", ["1", "Enter", "Enter"], ["button", "Press escape to restart"],
   ["1", "Enter", "Enter", "Esc"]],
  ["a cell in the editor", ["3"], ["gridcell", /^Row 2, column 5,/],
   ["3", "Down", "Right", "Right", "Right", "Right", "Enter"]],
  ["the editor's hint", ["3", "Enter"], ["button", "Press escape to play"], ["3", "Enter", "Esc"]],
];

describe("activating what is read", () => {
  for (const [name, before, [role, label], keys] of activations) {
    test(name, () => withGame(async (page) => {
      await type(page, before);
      await page.getByRole(role, { name: label, exact: true }).evaluate((element) => element.click());
      await waitForCanvas(page, replayPixels(keys, clock));
      await waitForReading(page, keys);
    }));
  }

  test("Enter and Space on a focused button press it", () => withGame(async (page) => {
    await page.getByRole("button", { name: "3) Cutsom Mode" }).focus();
    await pressKeys(page, ["Enter"]);
    await waitForReading(page, ["3"]);
    await type(page, ["Enter"]);
    await page.getByRole("button", { name: "Press escape to play" }).focus();
    await page.keyboard.press(" ");
    await waitForCanvas(page, replayPixels(["3", "Enter", "Esc"], clock));
  }));
});

describe("the page for assistive technology", () => {
  // axe-core's rules (WCAG and best practice) on each screen and at the end.
  const screens = [["the title", []], ["the selection", ["1"]], ["the editor", ["3", "Right"]],
                   ["play", ["1", "Enter", "Enter"]], ["the end", ["1", "Enter", "q"]]];
  for (const [name, tokens] of screens) {
    test(`axe-core finds nothing on ${name}`, () => withGame(async (page) => {
      await pressKeys(page, tokens);
      if (tokens.at(-1) === "q") await page.waitForFunction(() => window.quorbel.state === "ended");
      else await waitForReading(page, tokens);
      await page.addScriptTag({ path: axePath });
      const violations = await page.evaluate(async () =>
        (await window.axe.run(document)).violations.map((v) => `${v.id}: ${v.help}`));
      assert.deepEqual(violations, []);
    }));
  }

  test("the keyboard reaches the fullscreen button", () => withGame(async (page) => {
    const reached = [];
    for (let i = 0; i < 12 && !reached.includes("Fullscreen"); i++) {
      await page.keyboard.press("Tab");
      reached.push(await page.evaluate(() => document.activeElement.getAttribute("aria-label") ||
                                             document.activeElement.textContent.trim()));
    }
    assert.ok(reached.includes("Fullscreen"), reached.join(" | "));
  }));

  const phone = { viewport: { width: 390, height: 844 }, deviceScaleFactor: 3, isMobile: true,
                  hasTouch: true };
  test("the pad's buttons: the keyboard reaches them, a click presses them, a tap once", () =>
    withGame(async (page) => {
      const pad = (key) => page.locator(`#pad button[data-key="${key}"]`);
      assert.equal(await pad("ArrowRight").evaluate((button) => button.tabIndex), 0);
      const click = (key) => pad(key).evaluate((button) => button.click());
      await click("1");
      await click("Enter");
      const box = await pad("Enter").boundingBox();
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await click("ArrowRight");
      await pad("Enter").focus();
      await page.keyboard.press("Enter");
      await waitForCanvas(page, replayPixels(["1", "Enter", "Enter", "Right", "Enter"], clock));
    }, phone));
});
