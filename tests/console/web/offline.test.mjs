// The site as static hosts serve it, from a folder below the host's root: after one visit the
// game plays with the server stopped, and a changed build served in its place is taken at the
// next load (at once if nothing has been played yet), its offline copy replacing the old one;
// hosts that redirect, lack a file, fail mid-visit, are half uploaded or rolled back included.
import assert from "node:assert/strict";
import { execFileSync } from "node:child_process";
import { createHash } from "node:crypto";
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
let mixed;    // the site half uploaded over: the changed build's worker, the other files not yet

// The worker's lists of the site's files, what the page needs and what it plays without: each
// file's name and the start of its SHA-256.
function workerLists(site) {
  const worker = fs.readFileSync(path.join(site, Worker), "utf8");
  const list = (name) => JSON.parse(new RegExp(`const ${name} = (\\{.*\\});`).exec(worker)[1]);
  return { files: list("Files"), extras: list("Extras") };
}

// A copy of the site in this test's own folder, without the files named.
function copyOfSite(name, without = []) {
  const copy = path.join(work, name);
  fs.cpSync(webDir, copy, { recursive: true });
  for (const file of without) fs.rmSync(path.join(copy, file));
  return copy;
}

// An answer of a host's own for startServer: `from` sent on to `to`.
const redirect = (from, to) => (pathname, response) => {
  if (pathname !== from) return false;
  response.writeHead(301, { Location: to }).end();
  return true;
};

before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-offline-"));
  const edited = copyOfSite("edited");
  const index = path.join(edited, "index.html");
  fs.writeFileSync(index, fs.readFileSync(index, "utf8")
    .replace("<title>Quorbel</title>", `<title>${ChangedTitle}</title>`));
  changed = path.join(work, "changed");
  const { files, extras } = workerLists(webDir);
  const paths = (list) => Object.keys(list).map((name) => path.join(edited, name)).join(";");
  execFileSync("cmake", [`-DSITE=${changed}`, `-DFILES=${paths(files)}`,
                         `-DEXTRAS=${paths(extras)}`,
                         `-DWORKER=${path.join(root, "console/web", Worker)}`,
                         "-P", path.join(root, "console/web/site.cmake")]);
  mixed = copyOfSite("mixed");
  fs.copyFileSync(path.join(changed, Worker), path.join(mixed, Worker));
  browser = await launchBrowser();
});

after(async () => {
  await browser?.close();
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// A server of `dir` below Folder, and a fresh page on the game there (at Folder, or `at` on the
// host) once a service worker serves it; closes both after `body`, and checks that nothing
// outside the folder was asked for (but `at`) and that the page reported no problem but those
// `expected` (patterns, in order).
async function withGame(serverOptions, body, { at = Folder, expected = [] } = {}) {
  const server = await startServer({ prefix: Folder, ...serverOptions });
  let game;
  try {
    game = await openGame(browser, new URL(at, server.url).href);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await body(game, server);
    assert.deepEqual(server.requests.filter((request) => !request.startsWith(Folder)),
                     at.startsWith(Folder) ? [] : [at]);
    // Less the browser's own line for a request that met the server stopped: the page looks
    // for a new build whenever it is loaded, and a test may stop the server while it looks.
    const problems = game.problems.filter((line) => !/net::ERR_CONNECTION_REFUSED/.test(line));
    assert.equal(problems.length, expected.length, game.problems.join("\n"));
    expected.forEach((pattern, i) => assert.match(problems[i], pattern));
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
  test("the worker keeps every file of the site, each by its hash", () => {
    const { files, extras } = workerLists(webDir);
    assert.deepEqual(Object.keys(files).sort(), ["index.html", "quorbel.js", "quorbel.wasm"]);
    // The site's files: a folder another test file makes there meanwhile is none of them.
    const site = fs.readdirSync(webDir, { withFileTypes: true })
      .filter((entry) => entry.isFile() && entry.name !== Worker).map((entry) => entry.name);
    const kept = { ...files, ...extras };
    assert.deepEqual(Object.keys(kept).sort(), site.sort());
    for (const name of site) {
      const hash = createHash("sha256").update(fs.readFileSync(path.join(webDir, name)));
      assert.ok(hash.digest("hex").startsWith(kept[name]), name);
    }
  });

  // Hosts as they are: one that sends index.html to its folder (clean addresses) or the other
  // way, the folder's address without its slash (sent on to the folder), an upload that left out
  // a file the game plays without (the worker says what it leaves out).
  const hosts = [
    ["a host", {}],
    ["a host that sends index.html to its folder",
     { answer: redirect(`${Folder}index.html`, Folder) }],
    ["a host that sends its folder to index.html",
     { answer: redirect(Folder, `${Folder}index.html`) }],
    ["the folder's address without its slash", {}, { at: Folder.slice(0, -1) }],
    ["a host without icon-512.png", {},
     { without: "icon-512.png", expected: [/offline copy is without icon-512\.png/] }],
    ["a host without the manifest", {},
     { without: "manifest.webmanifest",
       expected: [/offline copy is without manifest\.webmanifest/] }],
  ];
  for (const [name, host, visit = {}] of hosts) {
    test(`after one visit the game plays again, and with the server stopped (${name})`,
         async () => {
      const dir = visit.without && copyOfSite(`without-${visit.without}`, [visit.without]);
      await withGame({ ...host, dir }, async ({ page }, server) => {
        const address = new URL(visit.at ?? Folder, server.url).href;
        for (const stopped of [false, true]) {
          if (stopped) {
            await server.close();
            await assert.rejects(fetch(server.url));
          }
          await page.goto(address);
          await page.waitForFunction(() => window.quorbel.presents > 0);
          await pressKeys(page, ["1", "Right", "Enter"]);
          await waitForCanvas(page, replayPixels(["1", "Right", "Enter"]));
        }
      }, visit);
    });
  }

  // What a first visit asks of the host: each file once where the host lets the browser keep
  // it. Where it forbids that, the page hands the worker the WebAssembly it fetched; the page, its
  // script and its icon, which the browser could not keep, the worker fetches again.
  const firstVisits = [
    ["a host that lets browsers keep files for ten minutes", { cacheControl: "max-age=600" }, []],
    ["a host that dates its files", { cacheControl: null, validator: "date" }, []],
    ["a host that lets browsers keep nothing", { cacheControl: "no-store" },
     ["index.html", "quorbel.js", "icon.png"]],
  ];
  for (const [name, host, twice] of firstVisits) {
    test(`a first visit asks for each file once (${name})`, async () => {
      await withGame(host, async (game, server) => {
        const asked = {};
        for (const request of server.requests) asked[request] = (asked[request] ?? 0) + 1;
        const { files, extras } = workerLists(webDir);
        const site = [...Object.keys({ ...files, ...extras }), Worker];
        assert.deepEqual(asked, Object.fromEntries(site.map((file) =>
          [Folder + (file === "index.html" ? "" : file), twice.includes(file) ? 2 : 1])));
      });
    });
  }

  test("a file the game needs that fails while the worker takes it: said, no cache, kept later",
       async () => {
    // The script, asked for again (by the worker, on a host that lets browsers keep nothing),
    // loses its connection until the host is mended.
    let mended = false;
    const server = await startServer({ prefix: Folder, answer: (pathname, response, count) => {
      if (mended || pathname !== `${Folder}quorbel.js` || count < 2) return false;
      response.socket.destroy();
      return true;
    } });
    let game;
    try {
      game = await openGame(browser, server.url);
      const { page, problems } = game;
      const said = /Quorbel is not kept for offline play: quorbel\.js/;
      for (const deadline = Date.now() + 10_000; !problems.some((problem) => said.test(problem));) {
        if (Date.now() > deadline) throw new Error(`nothing said: ${problems.join("; ")}`);
        await new Promise((resolve) => setTimeout(resolve, 25));
      }
      assert.equal(await page.evaluate(() => navigator.serviceWorker.controller), null);
      const emptyCaches = () => page.evaluate(async () => {
        const empty = [];
        for (const name of await caches.keys()) {
          if ((await (await caches.open(name)).keys()).length === 0) empty.push(name);
        }
        return empty;
      });
      assert.deepEqual(await emptyCaches(), []);
      mended = true;
      await page.reload();
      await page.waitForFunction(() => navigator.serviceWorker.controller !== null);
      await server.close();
      await page.reload();
      await page.waitForFunction(() => window.quorbel.presents > 0);
      await pressKeys(page, ["1", "Enter"]);
      await waitForCanvas(page, replayPixels(["1", "Enter"]));
      // Besides the browser's own line for each connection lost.
      const others = problems.filter((problem) => !/Failed to load resource/.test(problem));
      assert.equal(others.length, 1, problems.join("\n"));
    } finally {
      await game?.close();
      await server.close();
    }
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

  test("a visit while a build is half uploaded keeps the old one, and the next takes the new",
       async () => {
    await withGame(host, async ({ page }, server) => {
      const oldCaches = await cacheNames(page);
      server.serve(mixed);
      // The new worker does not install on the old build's files.
      const state = await page.evaluate(async () => {
        const registration = await navigator.serviceWorker.getRegistration();
        await registration.update();
        const worker = registration.installing;
        return new Promise((resolve) => worker.addEventListener("statechange", () => {
          if (["redundant", "activating"].includes(worker.state)) resolve(worker.state);
        }));
      });
      assert.equal(state, "redundant");
      assert.deepEqual(await cacheNames(page), oldCaches);
      assert.equal(await page.title(), "Quorbel");
      server.serve(changed);
      await reloadOnce(page);
      await waitForBuild(page, ChangedTitle);
      await server.close();
      await page.reload();
      await waitForBuild(page, ChangedTitle);
    }, { expected: [/not kept for offline play: index\.html: not the file of this build/] });
  });

  test("an older release put back over a newer one is taken on the next load", async () => {
    // Unzipped, each release's files have its own dates, the older's earlier; the host answers
    // by them whether a file changed since a date the browser names.
    const dated = (folder, name, date) => {
      const copy = path.join(work, name);
      fs.cpSync(folder, copy, { recursive: true });
      for (const file of fs.readdirSync(copy)) fs.utimesSync(path.join(copy, file), date, date);
      return copy;
    };
    const older = dated(webDir, "older", new Date("2025-01-01T00:00:00Z"));
    const newer = dated(changed, "newer", new Date("2026-01-01T00:00:00Z"));
    const host = { dir: newer, cacheControl: null, validator: "date" };
    await withGame(host, async ({ page }, server) => {
      await waitForBuild(page, ChangedTitle);
      server.serve(older);
      await reloadOnce(page);
      await waitForBuild(page, "Quorbel");
      assert.equal((await cacheNames(page)).length, 1);
      await server.close();
      await page.reload();
      await waitForBuild(page, "Quorbel");
      await pressKeys(page, ["1", "Down", "Enter"]);
      await waitForCanvas(page, replayPixels(["1", "Down", "Enter"]));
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
