// What the page tests share: the page served on 127.0.0.1, Debian's Chromium, the canvas read
// back, and the replay tool's picture of the same keys.
import { execFileSync } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import { fileURLToPath } from "node:url";
import { after, before } from "node:test";
import zlib from "node:zlib";

import { chromium } from "playwright-core";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../../..");
export const webDir = process.env.QUORBEL_WEB_DIR || path.join(root, "build/web-test/site");
const replayTool = process.env.QUORBEL_REPLAY || path.join(root, "build/release/quorbel-replay");
// The desktop icon at `size` pixels, as the native build beside the replay tool cuts it from its
// screen of play (app/CMakeLists.txt), as { width, height, rgba }.
export function desktopIcon(size) {
  const dir = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-icon-"));
  try {
    const file = path.join(dir, "icon.png");
    const tools = path.dirname(replayTool);
    execFileSync(path.join(tools, "quorbel-icon"),
                 [path.join(tools, "icons/screen.png"), String(size), file]);
    return decodePngImage(fs.readFileSync(file));
  } finally {
    fs.rmSync(dir, { recursive: true });
  }
}

// Node's test runner starts each test file in a process of its own, and does not end them when
// it is ended itself: should the runner go, this process goes too, and its browser with it
// (playwright-core closes the browser at exit; chromium-with-parent.sh if this process is
// killed outright).
const runner = process.ppid;
setInterval(() => {
  if (process.ppid !== runner) process.exit(1);
}, 250).unref();

export const Width = 640;
export const Height = 480;

const mimeTypes = {
  ".html": "text/html; charset=utf-8",
  ".js": "text/javascript",
  ".wasm": "application/wasm",
  ".png": "image/png",
  ".webmanifest": "application/manifest+json",
  ".txt": "text/plain; charset=utf-8",
};

// Bodies a host compresses for a browser that accepts it (not the pictures, compressed already).
const compressed = new Set([".html", ".js", ".wasm", ".webmanifest"]);

// A static server of a site folder on 127.0.0.1 at a free port, as a static host serves one: the
// folder's files below `prefix` (the host's root by default), anything else 404, the folder's
// address without its slash sent to the folder (a 301 without cache headers, as Python's
// http.server answers). `cacheControl` goes with every file (none where null). A host knows that
// a browser's copy is still the file by a tag (`validator: "etag"`, answered with 304 unless the
// host says no-store) or by a date (`"date"`, Last-Modified: 304 when the file is not newer than
// If-Modified-Since, as Python's http.server and Apache judge). With `gzip` it compresses text and
// WebAssembly for a browser that accepts it. `answer(pathname, response, count)`, where `count`
// counts the requests for that path so far, this one included, may answer a request itself (a
// redirect, a dropped connection) and returns true when it has. close() ends the server, open
// connections too; serve() puts another folder at its address; `requests` holds every path asked
// for; `bytesSent()` counts the bytes of the bodies sent.
export async function startServer({ dir = webDir, prefix = "/", cacheControl = "no-store",
                                    validator = "etag", gzip = false, answer = () => false } = {}) {
  let root = dir;
  const requests = [];
  let bytes = 0;
  const server = http.createServer((request, response) => {
    const pathname = new URL(request.url, "http://localhost").pathname;
    requests.push(pathname);
    if (answer(pathname, response, requests.filter((each) => each === pathname).length)) return;
    if (prefix !== "/" && pathname === prefix.slice(0, -1)) {
      response.writeHead(301, { Location: prefix }).end();
      return;
    }
    const name = pathname.startsWith(prefix) ? pathname.slice(prefix.length) || "index.html" : "";
    const file = path.join(root, path.normalize(name));
    const type = mimeTypes[path.extname(file)];
    if (!name || !file.startsWith(root) || !type || !fs.existsSync(file)) {
      response.writeHead(404).end();
      return;
    }
    const stat = fs.statSync(file);
    const headers = { "Content-Type": type };
    if (cacheControl) headers["Cache-Control"] = cacheControl;
    let unchanged;
    if (validator === "date") {
      const date = new Date(Math.floor(stat.mtimeMs / 1000) * 1000);
      headers["Last-Modified"] = date.toUTCString();
      const since = Date.parse(request.headers["if-modified-since"]);
      unchanged = date.getTime() <= since;
    } else {
      headers.ETag = `"${stat.size}-${stat.mtimeMs}"`;
      unchanged = cacheControl !== "no-store" && request.headers["if-none-match"] === headers.ETag;
    }
    if (unchanged) {
      response.writeHead(304, headers).end();
      return;
    }
    let body = fs.readFileSync(file);
    if (gzip && compressed.has(path.extname(file)) &&
        /\bgzip\b/.test(request.headers["accept-encoding"] || "")) {
      body = zlib.gzipSync(body, { level: 9 });
      headers["Content-Encoding"] = "gzip";
    }
    bytes += body.length;
    response.writeHead(200, headers).end(body);
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}${prefix}`,
    requests,
    bytesSent: () => bytes,
    close: () => new Promise((resolve) => {
      server.close(resolve);
      server.closeAllConnections();
    }),
    serve: (folder) => { root = folder; },
  };
}

function chromiumPath() {
  for (const dir of (process.env.PATH || "").split(path.delimiter)) {
    const candidate = path.join(dir, "chromium");
    if (dir && fs.existsSync(candidate)) return candidate;
  }
  return "/usr/bin/chromium";
}

export function launchBrowser() {
  return chromium.launch({
    executablePath: path.join(here, "chromium-with-parent.sh"),
    env: { ...process.env, QUORBEL_CHROMIUM: chromiumPath() },
    args: ["--disable-gpu", "--disable-background-networking", "--disable-component-update",
           "--disable-sync", "--no-first-run", "--disable-quic"],
  });
}

// A fresh page loading the game, not waited for; `problems` collects page errors and console
// errors and warnings, the service worker's among them.
export async function openPage(browser, url, contextOptions = {}, beforeLoad = async () => {}) {
  const context = await browser.newContext({ timezoneId: "UTC", ...contextOptions });
  const close = () => context.close();
  try {
    const page = await context.newPage();
    const problems = [];
    page.on("pageerror", (error) => problems.push(`page error: ${error.message}`));
    context.on("console", (message) => {
      if (message.type() === "error" || message.type() === "warning") {
        problems.push(`console ${message.type()}: ${message.text()}`);
      }
    });
    await beforeLoad(page);
    await page.goto(url);
    return { page, problems, close };
  } catch (error) {
    await close();
    throw error;
  }
}

// A fresh page on the game, once it shows its first frame.
export async function openGame(browser, url, contextOptions, beforeLoad) {
  const game = await openPage(browser, url, contextOptions, beforeLoad);
  try {
    await game.page.waitForFunction(() => window.quorbel.presents > 0 ||
                                           !["loading", "playing"].includes(window.quorbel.state));
    if (await game.page.evaluate(() => window.quorbel.presents === 0)) {
      throw new Error(`the game did not start: ${game.problems.join("; ")}`);
    }
    return game;
  } catch (error) {
    await game.close();
    throw error;
  }
}

// One server and one browser for a whole test file, started before its first test and closed
// after its last; the function returned opens a fresh page on the game, as openGame does, and
// its `page` member one that is not waited for, as openPage does.
export function sharedGame() {
  let server;
  let browser;
  before(async () => {
    server = await startServer();
    browser = await launchBrowser();
  });
  after(async () => {
    await browser?.close();
    server?.close();
  });
  const open = (contextOptions, beforeLoad) =>
    openGame(browser, server.url, contextOptions, beforeLoad);
  open.page = (contextOptions, beforeLoad) =>
    openPage(browser, server.url, contextOptions, beforeLoad);
  return open;
}

// Replay key tokens as keys for page.keyboard.press.
const browserKeys = { Up: "ArrowUp", Down: "ArrowDown", Left: "ArrowLeft", Right: "ArrowRight",
                      Enter: "Enter", Esc: "Escape" };
export const browserKey = (token) => browserKeys[token] || token;

export async function pressKeys(page, tokens) {
  for (const token of tokens) await page.keyboard.press(browserKey(token));
}

// Plays replay tokens: a key, or click:X,Y (the mouse's main button), right:X,Y (its other
// button) or pen:X,Y (a pen's tap), at screen pixel (X, Y). `afterEach` runs after each token.
export async function playTokens(page, tokens, afterEach = async () => {}) {
  const session = await page.context().newCDPSession(page);
  for (const token of tokens) {
    const point = /^(click|right|pen):(\d+),(\d+)$/.exec(token);
    if (!point) {
      await pressKeys(page, [token]);
    } else {
      const [, how, x, y] = point;
      const at = await pagePoint(page, Number(x), Number(y));
      if (how === "pen") {
        for (const type of ["mousePressed", "mouseReleased"]) {
          await session.send("Input.dispatchMouseEvent", { type, ...at, button: "left",
                                                           clickCount: 1, pointerType: "pen" });
        }
      } else {
        await page.mouse.click(at.x, at.y, { button: how === "right" ? "right" : "left" });
      }
    }
    await afterEach();
  }
  await session.detach();
}

// Where the centre of screen pixel (x, y) is on the page, in CSS pixels: on the picture of the
// whole screen, or, given the region it shows, on the magnified view.
export async function pagePoint(page, x, y, magnifiedRegion = null) {
  return page.evaluate(([x, y, region]) => {
    const shown = region ? document.getElementById("magnifier")
      : [...document.querySelectorAll("#screen, #sharp")].find((canvas) => !canvas.hidden);
    region ??= { left: 0, top: 0, width: 640, height: 480 };
    const box = shown.getBoundingClientRect();
    return { x: box.left + ((x - region.left + 0.5) * box.width) / region.width,
             y: box.top + ((y - region.top + 0.5) * box.height) / region.height };
  }, [x, y, magnifiedRegion]);
}

// The screen's RGBA pixels as the page shows them: the canvas itself, or, where the scale is not
// whole, the whole-scaled copy that is shown instead, read back one pixel per screen pixel. A
// pixel whose block in the copy is not of one colour reads as (1, 2, 3, 0), which no screen has.
export async function canvasPixels(page) {
  const base64 = await page.evaluate(() => {
    const screen = document.getElementById("screen");
    const sharp = document.getElementById("sharp");
    const shown = sharp.hidden ? screen : sharp;
    const scale = shown.width / 640;
    // Read through a copy of the test's own: repeated reads of the page's canvas would make
    // Chrome warn in the console.
    if (window.testCopy?.canvas.width !== shown.width) {
      window.testCopy = new OffscreenCanvas(shown.width, shown.height)
        .getContext("2d", { willReadFrequently: true });
    }
    window.testCopy.clearRect(0, 0, shown.width, shown.height);
    window.testCopy.drawImage(shown, 0, 0);
    const data = window.testCopy.getImageData(0, 0, shown.width, shown.height).data;
    const pixels = new Uint8Array(640 * 480 * 4);
    const at = (x, y) => (y * shown.width + x) * 4;
    for (let y = 0; y < 480; y++) {
      for (let x = 0; x < 640; x++) {
        const first = at(x * scale, y * scale);
        let uniform = true;
        for (let dy = 0; dy < scale && uniform; dy++) {
          for (let dx = 0; dx < scale && uniform; dx++) {
            const other = at(x * scale + dx, y * scale + dy);
            for (let c = 0; c < 4; c++) uniform &&= data[other + c] === data[first + c];
          }
        }
        pixels.set(uniform ? data.subarray(first, first + 4) : [1, 2, 3, 0], (y * 640 + x) * 4);
      }
    }
    let text = "";
    for (let at = 0; at < pixels.length; at += 0x8000) {
      text += String.fromCharCode.apply(null, pixels.subarray(at, at + 0x8000));
    }
    return btoa(text);
  });
  return Buffer.from(base64, "base64");
}

// An 8-bit RGB or RGBA PNG without interlace (what the replay tool and the icon maker write)
// as { width, height, rgba }.
export function decodePngImage(bytes) {
  let width = 0;
  let height = 0;
  let channels = 0;
  const data = [];
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    if (type === "IHDR") {
      width = body.readUInt32BE(0);
      height = body.readUInt32BE(4);
      channels = { 2: 3, 6: 4 }[body[9]];
      if (body[8] !== 8 || !channels || body[12] !== 0) throw new Error("not 8-bit RGB or RGBA");
    } else if (type === "IDAT") {
      data.push(body);
    }
    at += 12 + length;
  }
  const raw = zlib.inflateSync(Buffer.concat(data));
  const stride = width * channels;
  const rgb = Buffer.alloc(stride * height);
  for (let y = 0; y < height; y++) {
    const filter = raw[y * (stride + 1)];
    const line = raw.subarray(y * (stride + 1) + 1, (y + 1) * (stride + 1));
    for (let x = 0; x < stride; x++) {
      const left = x >= channels ? rgb[y * stride + x - channels] : 0;
      const up = y > 0 ? rgb[(y - 1) * stride + x] : 0;
      const upLeft = x >= channels && y > 0 ? rgb[(y - 1) * stride + x - channels] : 0;
      let guess = 0;
      if (filter === 1) guess = left;
      else if (filter === 2) guess = up;
      else if (filter === 3) guess = (left + up) >> 1;
      else if (filter === 4) {
        const p = left + up - upLeft;
        const [dl, du, dul] = [Math.abs(p - left), Math.abs(p - up), Math.abs(p - upLeft)];
        guess = dl <= du && dl <= dul ? left : du <= dul ? up : upLeft;
      }
      rgb[y * stride + x] = (line[x] + guess) & 255;
    }
  }
  if (channels === 4) return { width, height, rgba: rgb };
  const rgba = Buffer.alloc(width * height * 4, 255);
  for (let i = 0; i < width * height; i++) rgb.copy(rgba, i * 4, i * 3, i * 3 + 3);
  return { width, height, rgba };
}

// The replay tool's 640×480 PNG as RGBA pixels.
export function decodePng(file) {
  return decodePngImage(fs.readFileSync(file)).rgba;
}

// The replay tool's screen after `tokens`, as RGBA pixels.
export function replayPixels(tokens, clock) {
  const file = path.join(fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-web-")), "screen.png");
  const clockOption = clock ? ["--clock", clock] : [];
  execFileSync(replayTool, [...clockOption, "--png", file, ...tokens]);
  const pixels = decodePng(file);
  fs.rmSync(path.dirname(file), { recursive: true });
  return pixels;
}

// The replay tool's report after `tokens` (its --text and --board, say) as text.
export function replayReport(options, tokens, clock) {
  const clockOption = clock ? ["--clock", clock] : [];
  return execFileSync(replayTool, [...clockOption, ...options, ...tokens], { encoding: "utf8" });
}

// Where two pictures differ: the count of differing pixels and their bounding box.
export function difference(actual, expected) {
  let count = 0;
  const box = { left: Width, top: Height, right: -1, bottom: -1 };
  for (let i = 0; i < Width * Height; i++) {
    if (actual.readUInt32LE(i * 4) !== expected.readUInt32LE(i * 4)) {
      count++;
      const [x, y] = [i % Width, Math.floor(i / Width)];
      box.left = Math.min(box.left, x);
      box.right = Math.max(box.right, x);
      box.top = Math.min(box.top, y);
      box.bottom = Math.max(box.bottom, y);
    }
  }
  return count ? `${count} pixels differ within x ${box.left}..${box.right}, ` +
    `y ${box.top}..${box.bottom}` : "";
}

// Polls the canvas until it shows `expected`; throws with the difference at the deadline.
export async function waitForCanvas(page, expected, timeoutMs = 5000) {
  const deadline = Date.now() + timeoutMs;
  for (;;) {
    const actual = await canvasPixels(page);
    if (actual.equals(expected)) return actual;
    if (Date.now() > deadline) throw new Error(`canvas is not the expected screen: ${difference(actual, expected)}`);
    await new Promise((resolve) => setTimeout(resolve, 25));
  }
}

// Lit cells of the board in the top-left corner (light cyan inside).
export function litCells(pixels) {
  let lit = 0;
  for (let row = 0; row < 5; row++) {
    for (let column = 0; column < 5; column++) {
      const at = ((row * 10 + 5) * Width + column * 10 + 5) * 4;
      if (pixels[at] === 85 && pixels[at + 1] === 255 && pixels[at + 2] === 255) lit++;
    }
  }
  return lit;
}

// An animated PNG of 8-bit palette indices (what the page's "Save recording" writes) as a viewer
// shows it: { width, height, plays, count, frames: [{ ms, rgba }] }, each frame's RGBA the whole
// picture (only the last frame's with `lastOnly`); every chunk's CRC, the sequence numbers and
// the frame count checked.
export function decodeApng(bytes, { lastOnly = false } = {}) {
  const crcTable = new Uint32Array(256).map((_, n) => {
    for (let k = 0; k < 8; k++) n = n & 1 ? 0xEDB88320 ^ (n >>> 1) : n >>> 1;
    return n;
  });
  if (!bytes.subarray(0, 8).equals(Buffer.from([137, 80, 78, 71, 13, 10, 26, 10]))) {
    throw new Error("no PNG");
  }
  let width = 0;
  let height = 0;
  let plays = null;
  let count = null;
  let palette = null;
  let alpha = Buffer.alloc(0);
  let sequence = 0;
  const controls = [];
  const next = (number) => {
    if (number !== sequence++) throw new Error(`sequence number ${number}, not ${sequence - 1}`);
  };
  for (let at = 8; at < bytes.length;) {
    const length = bytes.readUInt32BE(at);
    const type = bytes.toString("latin1", at + 4, at + 8);
    const body = bytes.subarray(at + 8, at + 8 + length);
    let crc = ~0;
    for (const byte of bytes.subarray(at + 4, at + 8 + length)) {
      crc = crcTable[(crc ^ byte) & 255] ^ (crc >>> 8);
    }
    if ((~crc >>> 0) !== bytes.readUInt32BE(at + 8 + length)) throw new Error(`bad CRC in ${type}`);
    if (type === "IHDR") {
      [width, height] = [body.readUInt32BE(0), body.readUInt32BE(4)];
      if (body[8] !== 8 || body[9] !== 3 || body[12] !== 0) throw new Error("not 8-bit indices");
    } else if (type === "PLTE") {
      palette = body;
    } else if (type === "tRNS") {
      alpha = body;
    } else if (type === "acTL") {
      [count, plays] = [body.readUInt32BE(0), body.readUInt32BE(4)];
    } else if (type === "fcTL") {
      next(body.readUInt32BE(0));
      controls.push({ width: body.readUInt32BE(4), height: body.readUInt32BE(8),
                      left: body.readUInt32BE(12), top: body.readUInt32BE(16),
                      ms: (1000 * body.readUInt16BE(20)) / (body.readUInt16BE(22) || 100),
                      dispose: body[24], blend: body[25], data: [] });
    } else if (type === "IDAT" || type === "fdAT") {
      const frame = controls[controls.length - 1];
      if (!frame || (type === "IDAT") !== (controls.length === 1)) {
        throw new Error(`${type} out of place`);
      }
      if (type === "fdAT") next(body.readUInt32BE(0));
      frame.data.push(type === "IDAT" ? body : body.subarray(4));
    }
    at += 12 + length;
  }
  if (count !== controls.length) throw new Error(`acTL says ${count} frames, not ${controls.length}`);
  const canvas = Buffer.alloc(width * height * 4);
  const frames = [];
  for (const frame of controls) {
    const rows = zlib.inflateSync(Buffer.concat(frame.data));
    const before = Buffer.from(canvas);
    for (let y = 0; y < frame.height; y++) {
      const line = rows.subarray(y * (frame.width + 1), (y + 1) * (frame.width + 1));
      if (line[0] !== 0) throw new Error("a filter other than none");
      for (let x = 0; x < frame.width; x++) {
        const index = line[1 + x];
        const at = ((frame.top + y) * width + frame.left + x) * 4;
        const opaque = index >= alpha.length || alpha[index] === 255;
        if (frame.blend === 0 || opaque) {
          palette.copy(canvas, at, index * 3, index * 3 + 3);
          canvas[at + 3] = opaque ? 255 : alpha[index];
        }
      }
    }
    if (!lastOnly || frame === controls[controls.length - 1]) {
      frames.push({ ms: frame.ms, rgba: Buffer.from(canvas) });
    }
    if (frame.dispose === 2) before.copy(canvas);
    if (frame.dispose === 1) {
      for (let y = 0; y < frame.height; y++) {
        const at = ((frame.top + y) * width + frame.left) * 4;
        canvas.fill(0, at, at + frame.width * 4);
      }
    }
  }
  return { width, height, plays, count, frames };
}
