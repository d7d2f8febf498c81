// The page's costs: download size, navigation to the first frame, renderer CPU while idle,
// key-to-present latency, printed as tab-separated ROW lines, as every area's bench prints them
// (bench/common.py). Run through bench/web/run.sh, which builds build/web's site first.
import fs from "node:fs";
import path from "node:path";
import { fileURLToPath } from "node:url";
import zlib from "node:zlib";

import { launchBrowser, openGame, pressKeys, startServer, webDir } from "../../tests/console/web/harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const IdleSeconds = 5;
const SettleMs = 1000;
const LatencyKeys = 100;
const Loads = 15;
const SizeBarKiB = 40;

const round = (value) => Math.round(value * 1000) / 1000;
const kib = (bytes) => (bytes / 1024).toFixed(1);

function row(figure, measured, reference) {
  console.log(["ROW", figure, measured, reference].join("\t"));
}

// The download that counts: the program and the service worker's script.
function sizes() {
  const rows = ["quorbel.wasm", "quorbel.js", "service-worker.js"].map((name) => {
    const bytes = fs.readFileSync(path.join(webDir, name));
    return { name, raw: bytes.length, gzip: zlib.gzipSync(bytes, { level: 9 }).length };
  });
  const sum = (key) => rows.reduce((total, file) => total + file[key], 0);
  rows.push({ name: "together", raw: sum("raw"), gzip: sum("gzip") });
  return rows;
}

// CPU seconds (user + system) of the renderer processes that this benchmark's browser started.
function rendererCpuSeconds() {
  const ticks = 100;  // USER_HZ on Linux
  const processes = [];
  for (const pid of fs.readdirSync("/proc").filter((name) => /^\d+$/.test(name))) {
    try {
      const stat = fs.readFileSync(`/proc/${pid}/stat`, "latin1");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      processes.push({ pid: Number(pid), parent: Number(fields[1]),
                       cpu: (Number(fields[11]) + Number(fields[12])) / ticks,
                       renderer: fs.readFileSync(`/proc/${pid}/cmdline`, "latin1")
                         .includes("--type=renderer") });
    } catch {
      // The process ended while being read.
    }
  }
  const ours = new Set([process.pid]);
  for (let grown = true; grown;) {
    grown = false;
    for (const entry of processes) {
      if (!ours.has(entry.pid) && ours.has(entry.parent)) {
        ours.add(entry.pid);
        grown = true;
      }
    }
  }
  return processes.filter((entry) => entry.renderer && ours.has(entry.pid))
    .reduce((sum, entry) => sum + entry.cpu, 0);
}

async function idleCpu(page) {
  const session = await page.context().newCDPSession(page);
  await session.send("Performance.enable");
  const taskSeconds = async () => (await session.send("Performance.getMetrics")).metrics
    .find((metric) => metric.name === "TaskDuration").value;
  await pressKeys(page, ["1", "Enter"]);
  await page.waitForTimeout(SettleMs);  // a benchmark's settle, not a test's synchronisation
  const [task0, cpu0, wall0] = [await taskSeconds(), rendererCpuSeconds(), performance.now()];
  await page.waitForTimeout(IdleSeconds * 1000);
  const [task1, cpu1, wall1] = [await taskSeconds(), rendererCpuSeconds(), performance.now()];
  const wall = (wall1 - wall0) / 1000;
  // /proc counts in hundredths of a second: over 5 s its resolution is 0.2 % of a core.
  return { mainThreadPercent: round((100 * (task1 - task0)) / wall),
           rendererProcessPercent: round((100 * (cpu1 - cpu0)) / wall) };
}

// Milliseconds from keydown (first listener on the window) to the end of the present.
async function latency(page) {
  await page.evaluate(() => {
    window.keyAt = 0;
    addEventListener("keydown", () => { window.keyAt = performance.now(); }, { capture: true });
  });
  const samples = [];
  for (let i = 0; i < LatencyKeys; i++) {
    const before = await page.evaluate(() => window.quorbel.presents);
    await page.keyboard.press(i % 2 ? "ArrowLeft" : "ArrowRight");
    await page.waitForFunction((count) => window.quorbel.presents > count, before, { polling: 1 });
    samples.push(await page.evaluate(() => window.quorbel.lastPresentAt - window.keyAt));
  }
  samples.sort((a, b) => a - b);
  const at = (fraction) => samples[Math.min(samples.length - 1, Math.floor(fraction * samples.length))];
  return { keys: samples.length, medianMs: round(at(0.5)), p90Ms: round(at(0.9)),
           maxMs: round(samples.at(-1)) };
}

const median = (values) => [...values].sort((a, b) => a - b)[Math.floor(values.length / 2)];

// Milliseconds from the start of navigation to the first frame on the canvas, and to the end of
// a page that only fetches and instantiates the same wasm (bench/web/instantiate.html, served at
// the site's address), each load in a fresh browser context (an empty cache), by turns.
async function firstFrame(browser, url) {
  const reference = fs.readFileSync(path.join(here, "instantiate.html"));
  const load = async (target, ready) => {
    const context = await browser.newContext();
    try {
      const page = await context.newPage();
      await page.route("**/instantiate.html",
                       (route) => route.fulfill({ body: reference, contentType: "text/html" }));
      await page.goto(target);
      return await (await page.waitForFunction(ready, null, { polling: 1 })).jsonValue();
    } finally {
      await context.close();
    }
  };
  const game = [];
  const wasmOnly = [];
  for (let i = 0; i < Loads; i++) {
    // The title screen is presented once, until a key: the last present is the first.
    game.push(await load(url, () => window.quorbel.presents > 0 && window.quorbel.lastPresentAt));
    wasmOnly.push(await load(`${url}instantiate.html`, () => window.instantiatedAt));
  }
  return { gameMs: median(game), wasmOnlyMs: median(wasmOnly) };
}

// The bytes of the bodies a first visit costs the host, from the navigation until the service
// worker has kept the page for offline play, in a fresh browser context, on a host that
// compresses as hosts do; beside them the bytes of each file of the site asked for once.
async function firstVisit(browser, cacheControl) {
  const host = await startServer({ cacheControl, gzip: true });
  try {
    for (const name of fs.readdirSync(webDir)) {
      const response = await fetch(host.url + name, { headers: { "Accept-Encoding": "gzip" } });
      await response.arrayBuffer();
    }
    const once = host.bytesSent();
    const game = await openGame(browser, host.url);
    await game.page.waitForFunction(() => navigator.serviceWorker.controller !== null);
    await game.close();
    return { once, visit: host.bytesSent() - once };
  } finally {
    await host.close();
  }
}

const server = await startServer();
const browser = await launchBrowser();
try {
  const [wasm, js, worker, together] = sizes();
  console.error("Sizes (bytes):");
  console.error([wasm, js, worker, together].map((file) => `${file.name}: ${file.raw} raw, ${file.gzip} gzip -9`).join("\n"));
  const bar = together.gzip <= SizeBarKiB * 1024 ? "meets the bar" : "OVER the bar";
  row("Web, download size (wasm + js + worker, gzip -9)",
      `${kib(together.gzip)} KiB (${bar} of ${SizeBarKiB} KiB)`,
      `uncompressed: ${kib(together.raw)} KiB (wasm ${kib(wasm.raw)}, js ${kib(js.raw)}, ` +
      `worker ${kib(worker.raw)})`);
  for (const [host, cacheControl] of [["a host that lets browsers keep files", "max-age=600"],
                                      ["a no-store host", "no-store"]]) {
    const { once, visit } = await firstVisit(browser, cacheControl);
    row(`Web, first visit's download until kept offline (${host})`, `${kib(visit)} KiB`,
        `each file once: ${kib(once)} KiB (gzip -9 but the pictures)`);
  }
  const start = await firstFrame(browser, server.url);
  row(`Web, navigation to first frame (median of ${Loads})`, `${start.gameMs.toFixed(1)} ms`,
      `a page that only fetches and instantiates the wasm: ${start.wasmOnlyMs.toFixed(1)} ms`);
  const game = await openGame(browser, server.url);
  const idle = await idleCpu(game.page);
  row("Web, idle CPU in play (page main thread)", `${idle.mainThreadPercent.toFixed(1)} % of a core`,
      `whole renderer: ${idle.rendererProcessPercent.toFixed(1)} % (bench/web has no busy-polling page)`);
  const keys = await latency(game.page);
  row(`Web, key to present (median / p90 of ${keys.keys})`,
      `${keys.medianMs.toFixed(2)} / ${keys.p90Ms.toFixed(2)} ms`, `largest: ${keys.maxMs.toFixed(2)} ms`);
  if (game.problems.length) console.error("Page problems:", game.problems);
  await game.close();
} finally {
  await browser.close();
  server.close();
}
