// Fullscreen and Esc: where the browser lets the page lock Esc, Esc in fullscreen reaches the game; a control
// inside the fullscreen element leaves it; where there is no lock, the help says that Esc first leaves.
import assert from "node:assert/strict";
import {after, before, test} from "node:test";

import {browsers, difference, launch, open, pageParameters, picture, press, runnerPicture, serve, waitForState}
  from "./harness.js";

let server;
const launched = [];
before(async () => {
  server = await serve();
});
after(async () => {
  for (const browser of launched) await browser.close();
  await server?.close();
});

const noteShown = (page) => page.evaluate(() => getComputedStyle(document.querySelector(".esc-note")).display !== "none");

test("in fullscreen Esc reaches the game, and the control inside the picture leaves fullscreen", async () => {
  const browser = await launch();
  launched.push(browser);
  const script = "press Enter\nidle\npress Space\nticks 10\npress Esc\nidle";
  const page = await open(browser, server, pageParameters(script));
  await waitForState(page, "waiting");
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement?.id === "stage", {timeout: 5000});
  assert.equal(await page.evaluate(() => typeof navigator.keyboard?.lock), "function");
  assert.equal(await page.$eval("#leave-fullscreen", (element) => element.checkVisibility()), true);
  await press(page, "Enter");
  await waitForState(page, "waiting");
  await press(page, "Space");
  await waitForState(page, "waiting");  // the halt after 10 ticks
  await press(page, "Esc");
  await waitForState(page, "waiting");
  assert.equal(await page.evaluate(() => document.fullscreenElement?.id), "stage");
  assert.equal(difference(await picture(page), runnerPicture(script)), null);
  assert.equal(await noteShown(page), false);
  await page.click("#leave-fullscreen");
  await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000});
  assert.equal(await page.$eval("#leave-fullscreen", (element) => element.checkVisibility()), false);
  assert.deepEqual(page.errors, []);
  await page.close();
});

if (browsers.firefox) {
  test("where Esc cannot be locked, the help says that Esc first leaves fullscreen", async () => {
    const browser = await launch("firefox");
    launched.push(browser);
    const page = await open(browser, server);
    await waitForState(page, "waiting");
    assert.equal(await page.evaluate(() => "keyboard" in navigator), false);
    assert.equal(await noteShown(page), true);
    assert.match(await page.$eval("#keys", (element) => element.textContent), /ensimmäinen Esc palauttaa\s+sivun/);
    await page.close();
  });
}
