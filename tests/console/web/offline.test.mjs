// The site as a static host serves it, from a folder below the host's root: after one visit the
// game plays with the server stopped, and a changed build served in its place is taken at the
// next load (at once if nothing has been played yet), its offline copy replacing the old one.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { launchBrowser, openGame, pressKeys, replayPixels, startServer, waitForCanvas,
         webDir } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../../..");
const Worker = "service-worker.js";
const Folder = "/games/quorbel/";
const ChangedTitle = "Quorbel, changed";

let browser;
let work;
let changed;  // the site with index.html changed, made into a site by the build's own step

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-offline-"));
  const edited = path.join(work, "edited");
  fs.cpSync(webDir, edited, { recursive: true });
  const index = path.join(edited, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8")
    .replace("<title>Quorbel</title>", `<title>${ChangedTitle}</title>`));
  changed = path.join(work, "changed");
  const files = fs.readdirSync(edited).filter((name) => name !== Worker)
    .map((name) => path.join(edited, name));
  execFileSync("cmake", [`-DSITE=${changed}`, `-DFILES=${files.join(";")}`,
                         `-DWORKER=${path.join(root, "console/web", Worker)}`,
                         "-P", path.join(root, "console/web/site.cmake")]);
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// A server of `dir` below Folder, and a fresh page on the game there once a service worker
// serves it; closes both after `body`, and checks that nothing outside the folder was asked for
// and that the page reported no problem.
async function withGame(serverOptions, body) {
  const server = await startServer({ prefix: Folder, ...serverOptions });
  let game;
  try {
    game = await openGame(browser, server.url);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await body(game, server);
    assert.deepEqual(server.requests.filter((request) => !request.startsWith(Folder)), []);
    assert.deepEqual(game.problems, []);
  } finally {
    await game?.close();
    await server.close();
  }
}

const cacheNames = (page) => page.evaluate(() => caches.keys());

// A reload that the page may follow with one of its own, which can cut this one short.
async function reloadOnce(page) {
  try {
    await page.reload();
  } catch (error) {
    if (!/ERR_ABORTED|interrupted|destroyed/i.test(error.message)) throw error;
  }
}

// Polls until the page, which may be loading again meanwhile, has `title` and its first frame.
async function waitForBuild(page, title, timeoutMs = 10_000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    try {
      const [shownTitle, shown] =
        await page.evaluate(() => [document.title, window.quorbel.presents > 0]);
      if (shownTitle === title && shown) return;
    } catch (error) {
      if (!/context was destroyed|navigat/i.test(error.message)) throw error;
    }
    if (Date.now() > deadline) throw new Error(`the page is not the build titled "${title}"`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

describe("offline", () => {
  test("the worker keeps every file of the site", () => {
    const worker = fs.readFileSync(path.join(webDir, Worker), "utf8");
    const kept = JSON.parse(/const Files = (\[.*\]);/.exec(worker)[1]);
    // The site's files: a folder another test file makes there meanwhile is none of them.
    const site = fs.readdirSync(webDir, { withFileTypes: true })
      .filter((entry) => entry.isFile() && entry.name !== Worker).map((entry) => entry.name);
    assert.deepEqual([...kept].sort(), site.sort());
  });

  test("after one visit the game plays with the server stopped", async () => {
    await withGame({}, async ({ page }, server) => {
      await server.close();
      await assert.rejects(fetch(server.url));
      await page.reload();
      await page.waitForFunction(() => window.quorbel.presents > 0);
      await pressKeys(page, ["1", "Right", "Enter", "Down", "Enter"]);
      await waitForCanvas(page, replayPixels(["1", "Right", "Enter", "Down", "Enter"]));
    });
  });

  // A host that lets browsers keep its files for ten minutes, as many do: the new worker must
  // not take the old build's files from the HTTP cache.
  const host = { cacheControl: "max-age=600" };

  test("a changed build is taken on the next load, and replaces the offline copy", async () => {
    await withGame(host, async ({ page }, server) => {
      const [oldCache] = await cacheNames(page);
      server.serve(changed);
      await reloadOnce(page);
      await waitForBuild(page, ChangedTitle);
      const names = await cacheNames(page);
      assert.equal(names.length, 1, `${names}`);
      assert.notEqual(names[0], oldCache);
      // The new build is the one kept for offline play.
      await server.close();
      await page.reload();
      await waitForBuild(page, ChangedTitle);
      await pressKeys(page, ["1", "Enter", "Right"]);
      await waitForCanvas(page, replayPixels(["1", "Enter", "Right"]));
    });
  });

  test("a game under way keeps its build until the next load", async () => {
    await withGame(host, async ({ page }, server) => {
      await page.evaluate(() => {
        window.stayed = true;
        navigator.serviceWorker.addEventListener("controllerchange", () => {
          window.tookOver = true;
        });
      });
      await pressKeys(page, ["1", "Right"]);
      await waitForCanvas(page, replayPixels(["1", "Right"]));
      server.serve(changed);
      await page.evaluate(() => navigator.serviceWorker.getRegistration().then((r) => r.update()));
      await page.waitForFunction(() => window.tookOver);
      assert.deepEqual(await page.evaluate(() => [window.stayed, document.title]),
                       [true, "Quorbel"]);
      await pressKeys(page, ["Enter"]);
      await waitForCanvas(page, replayPixels(["1", "Right", "Enter"]));
      await page.reload();
      await waitForBuild(page, ChangedTitle);
      await waitForCanvas(page, replayPixels([]));
    });
  });
});
