// scripts/serve-web serves the page's own files and nothing else, lists no folder, answers
// only requests addressed to this machine by name, and turns away malformed and slow requests.
import assert from "node:assert/strict";
import { execFileSync, spawn } from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import net from "node:net";
import os from "node:os";
import path from "node:path";
import { after, before, describe, test } from "node:test";
import { fileURLToPath } from "node:url";

import { webDir } from "./harness.mjs";

const here = path.dirname(fileURLToPath(import.meta.url));
const root = path.resolve(here, "../../..");

let work;
let server;
let port;

// The script as a person starts it on a free port, serving a copy of the page tests' site in a
// folder of this test's own, with a folder added to it: a server that lists folders would list
// it. (Other tests read the built site at the same time: it stays as the build left it.) The
// server runs in a process group of its own so that it ends with its children on every path.
before(async () => {
  work = fs.mkdtempSync(path.join(os.tmpdir(), "quorbel-server-"));
  const site = path.join(work, "site");
  fs.cpSync(webDir, site, { recursive: true });
  const folder = path.join(site, "server-test-folder");
  fs.mkdirSync(folder);
  fs.writeFileSync(path.join(folder, "note.txt"), "not the page's\n");
  // Beside the site, as the build keeps its own files beside the site it builds.
  fs.writeFileSync(path.join(work, "CMakeCache.txt"), "CMAKE_BUILD_TYPE:STRING=Release\n");
  // Links that lead out of the site: to a file of the system, to a folder, to a file beside the
  // site, and as a folder's index page; one that stays inside it; and a pipe, which a server
  // that opened it would wait on.
  fs.symlinkSync("/etc/passwd", path.join(site, "passwd.txt"));
  fs.symlinkSync("/etc", path.join(site, "system"));
  fs.symlinkSync("../CMakeCache.txt", path.join(site, "beside.txt"));
  fs.symlinkSync("/etc/passwd", path.join(folder, "index.html"));
  fs.symlinkSync("index.html", path.join(site, "start.html"));
  execFileSync("mkfifo", [path.join(site, "pipe.txt")]);
  server = spawn(path.join(root, "scripts/serve-web"), ["--site", site, "0"],
                 { detached: true, stdio: ["ignore", "pipe", "pipe"],
                   env: { ...process.env, PYTHONUNBUFFERED: "1" } });
  let errors = "";
  server.stderr.on("data", (data) => { errors += data; });
  port = await new Promise((resolve, reject) => {
    let output = "";
    const timer = setTimeout(() => reject(new Error(`no address in time:\n${output}\n${errors}`)),
                             120_000);
    server.stdout.on("data", (data) => {
      output += data;
      const address = [...output.matchAll(/http:\/\/127\.0\.0\.1:(\d+)\//g)].map((m) => m[1])
        .find((found) => found !== "0");
      if (address) {
        clearTimeout(timer);
        resolve(Number(address));
      }
    });
    server.on("exit", (code) => reject(new Error(`the server ended (${code}):\n${errors}`)));
  });
});

after(() => {
  if (server?.exitCode === null) process.kill(-server.pid, "SIGTERM");
  if (work) fs.rmSync(work, { recursive: true, force: true });
});

// One request as raw HTTP/1.1 text, so that the Host header is whatever the case says (or
// missing, or given twice as ["a", "b"]); the status and the body. A server that does not
// answer within 20 s fails it.
function request(target, host) {
  return new Promise((resolve, reject) => {
    const socket = net.connect(port, "127.0.0.1");
    socket.setTimeout(20_000, () => {
      socket.destroy();
      reject(new Error(`${target}: no answer in 20 s`));
    });
    let response = "";
    socket.setEncoding("latin1");
    socket.on("data", (data) => { response += data; });
    socket.on("end", () => {
      const status = Number(/^HTTP\/1\.[01] (\d{3})/.exec(response)?.[1]);
      const [head, body = ""] = response.split("\r\n\r\n");
      const type = /\r\ncontent-type: ([^\r]*)/i.exec(head)?.[1] || "";
      resolve({ status, type, body });
    });
    socket.on("error", reject);
    const hosts = host === null ? [] : [host].flat();
    const hostLine = hosts.map((name) => `Host: ${name.replace("PORT", port)}\r\n`).join("");
    socket.end(`GET ${target} HTTP/1.1\r\n${hostLine}Connection: close\r\n\r\n`);
  });
}

describe("scripts/serve-web", () => {
  const local = "127.0.0.1:PORT";
  const served = [
    ["/", "text/html"], ["/index.html", "text/html"], ["/quorbel.js", "text/javascript"],
    ["/quorbel.wasm", "application/wasm"], ["/icon.png", "image/png"],
    ["/icon-192.png", "image/png"], ["/icon-512.png", "image/png"],
    ["/manifest.webmanifest", "application/manifest+json"], ["/service-worker.js", "text/javascript"],
  ];
  test("serves the site's files", async () => {
    for (const [target, type] of served) {
      const response = await request(target, local);
      assert.equal(response.status, 200, target);
      assert.ok(response.type.startsWith(type), `${target}: ${response.type}`);
    }
    assert.match((await request("/", local)).body, /<title>Quorbel<\/title>/);
  });

  test("serves nothing of the build and lists no folder", async () => {
    const hidden = ["/CMakeCache.txt", "/compile_commands.json", "/Makefile", "/libquorbel_core.a",
                    "/CMakeFiles/", "/../CMakeCache.txt", "/%2e%2e/CMakeCache.txt",
                    "/server-test-folder/", "/server-test-folder"];
    for (const target of hidden) {
      const response = await request(target, local);
      assert.ok([404, 301].includes(response.status), `${target}: ${response.status}`);
      assert.doesNotMatch(response.body, /Directory listing|note\.txt|CMAKE_/, target);
    }
    // A file in a folder is the site's if it is there.
    assert.equal((await request("/server-test-folder/note.txt", local)).status, 200);
  });

  test("follows no link out of the site and reads only regular files", async () => {
    const cases = [
      ["/passwd.txt", 404], ["/system/passwd", 404], ["/system/", 404], ["/system", 404],
      ["/beside.txt", 404], ["/server-test-folder/", 404], ["/pipe.txt", 404],
      ["/start.html", 200],
    ];
    for (const [target, status] of cases) {
      const response = await request(target, local);
      assert.equal(response.status, status, target);
      if (status === 404) {
        assert.doesNotMatch(response.body, /root:|CMAKE_|Directory listing/, target);
      }
    }
    assert.match((await request("/start.html", local)).body, /<title>Quorbel<\/title>/);
  });

  test("answers only a Host of 127.0.0.1, localhost or [::1]", async () => {
    const hosts = [
      ["127.0.0.1:PORT", 200], ["localhost:PORT", 200], ["[::1]:PORT", 200], ["localhost", 200],
      ["LocalHost:PORT", 200],
      ["evil.example", 403], ["evil.example:PORT", 403], ["127.0.0.1.evil.example:PORT", 403],
      ["localhost.evil.example", 403], ["127.0.0.2:PORT", 403], ["[::2]:PORT", 403],
      ["localhost:PORT@evil.example", 403], ["", 403], [null, 403],
    ];
    for (const [host, status] of hosts) {
      const response = await request("/", host);
      assert.equal(response.status, status, `Host ${host}`);
      if (status !== 200) assert.doesNotMatch(response.body, /Quorbel/, `Host ${host}`);
    }
  });

  test("answers a NUL byte in the path or a second Host header with 400", async () => {
    const cases = [
      ["/index.html%00.png", local], ["/%00", local], ["/icon.png%00", local],
      ["/", [local, "evil.example"]], ["/", ["evil.example", local]], ["/", [local, local]],
    ];
    for (const [target, host] of cases) {
      const response = await request(target, host);
      assert.equal(response.status, 400, `${target} Host ${host}`);
      assert.doesNotMatch(response.body, /Quorbel|Traceback/, `${target} Host ${host}`);
    }
  });

  test("cuts off headers that arrive too slowly", async () => {
    // One byte of a header every 100 ms (a line may be long, so this could go on for hours), for
    // as long as the server keeps the connection: it must end it within a few seconds,
    // unanswered. The deadline only guards against a server that never does.
    const socket = net.connect(port, "127.0.0.1");
    let response = "";
    socket.setEncoding("latin1");
    socket.on("data", (data) => { response += data; });
    socket.on("error", () => {});
    const ended = new Promise((resolve) => socket.on("close", resolve));
    await new Promise((resolve) => socket.on("connect", resolve));
    socket.write(`GET / HTTP/1.1\r\nHost: 127.0.0.1:${port}\r\nX-Slow: `);
    const started = Date.now();
    let closed = false;
    ended.then(() => { closed = true; });
    while (!closed && Date.now() - started < 30_000) {
      if (!socket.destroyed) socket.write("a");
      await Promise.race([ended, new Promise((resolve) => setTimeout(resolve, 100))]);
    }
    socket.destroy();
    assert.ok(closed, "the server still held the connection after 30 s");
    assert.doesNotMatch(response, /^HTTP\/1\.[01] 200/);
  });

  test("says in one line that its port is in use, and ends with a failure", async () => {
    const second = spawn(path.join(root, "scripts/serve-web"),
                         ["--site", path.join(work, "site"), String(port)],
                         { detached: true, stdio: ["ignore", "pipe", "pipe"] });
    let out = "";
    let errors = "";
    second.stdout.on("data", (data) => { out += data; });
    second.stderr.on("data", (data) => { errors += data; });
    try {
      const code = await new Promise((resolve) => second.on("exit", resolve));
      assert.notEqual(code, 0, errors);
      assert.match(errors, new RegExp(`^serve-web: cannot serve on 127\\.0\\.0\\.1:${port}: .+\n$`));
      assert.equal(out, "");
    } finally {
      if (second.exitCode === null) process.kill(-second.pid, "SIGTERM");
    }
  });
});
