// The page on a phone: Debian's Chromium emulating a Pixel 7 (touch, its screen and pixel
// ratio) shows the page as built in build/web, after the keys given, and the picture is saved.
// The page's tests' own server and browser start it (tests/console/web/harness.mjs).
// Usage: QUORBEL_WEB_DIR=build/web QUORBEL_REPLAY=build/release/quorbel-replay \
//          node tools/screenshots/phone.mjs OUT.png KEY...   (keys as the replay tool names them)
import { createRequire } from "node:module";
import path from "node:path";
import { fileURLToPath } from "node:url";

const here = path.dirname(fileURLToPath(import.meta.url));
const webTests = path.resolve(here, "../../tests/console/web");
const { devices } = createRequire(path.join(webTests, "package.json"))("playwright-core");
const { launchBrowser, openGame, pressKeys, replayPixels, startServer, waitForCanvas } =
  await import(path.join(webTests, "harness.mjs"));

const [out, ...keys] = process.argv.slice(2);
const server = await startServer();
const browser = await launchBrowser();
try {
  const { "Pixel 7": phone } = devices;
  const { viewport, deviceScaleFactor, isMobile, hasTouch, userAgent } = phone;
  const game = await openGame(browser, server.url,
                              { viewport, deviceScaleFactor, isMobile, hasTouch, userAgent });
  await pressKeys(game.page, keys);
  // Once the canvas shows what the replay tool draws for the same keys.
  await waitForCanvas(game.page, replayPixels(keys));
  await game.page.screenshot({ path: out });
  await game.close();
} finally {
  await browser.close();
  server.close();
}
