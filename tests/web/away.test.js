// Away means held: a page behind another tab runs no ticks, in play and in a watched script, says so in its title
// and message line, and goes on when it is in front again; in every browser.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {browsers, launch, open, press, serve, waitForState} from "./harness.js";

let server;
const launched = [];
before(async () => {
  server = await serve();
});
after(async () => {
  for (const browser of launched) await browser.close();
  await server?.close();
});

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const ticks = (page) => page.evaluate(() => vkPage.tickTimes.length);
const held = (page) => page.evaluate(() => [document.title, document.getElementById("message").textContent]);

// A game at the fastest speed, straight ahead: a long way to the wall.
const watched = ["press Down Down Down Down Enter", "idle", "press Enter", "idle", "press \"1\" Enter", "idle",
                 "press Esc", "idle", "press Enter", "idle", "press Space", "ticks 400"].join("\n");

for (const kind of ["chromium", ...(browsers.firefox ? ["firefox"] : [])]) {
  describe(`a page behind another tab holds, in ${kind}`, () => {
    let browser;
    before(async () => {
      browser = await launch(kind);
      launched.push(browser);
    });
    for (const [name, start] of [
      ["play", async (page) => {
        await waitForState(page, "waiting");
        await press(page, "Enter");
        await waitForState(page, "waiting");
        await press(page, "Space");
      }],
      ["a watched script", async (page) => {
        await page.evaluate((text) => {
          const dropped = new DataTransfer();
          dropped.items.add(new File([text], "watched.vks", {type: "text/plain"}));
          document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: dropped, bubbles: true, cancelable: true}));
        }, watched);
        await waitForState(page, "watching");
      }],
    ]) {
      test(name, async () => {
        const page = await open(browser, server);
        await page.evaluate(() => { vkPage.tickTimes = []; });
        await start(page);
        await page.waitForFunction(() => vkPage.tickTimes.length > 5, {timeout: 10000});
        const other = await browser.newPage();
        await other.bringToFront();
        await page.waitForFunction(() => document.title.includes("odottaa"), {timeout: 5000});
        const standing = await ticks(page);
        await sleep(3000);
        assert.equal(await ticks(page), standing, "ticks ran behind the other tab");
        assert.deepEqual(await held(page), ["Vinhakierukka – odottaa, kunnes sivu on taas esillä",
                                            "Peli odottaa, kunnes sivu on taas esillä."]);
        await page.bringToFront();
        await page.waitForFunction((standing) => vkPage.tickTimes.length > standing + 5, {timeout: 5000}, standing);
        assert.deepEqual(await held(page), ["Vinhakierukka", ""]);
        assert.deepEqual(page.errors, []);
        await other.close();
        await page.close();
      });
    }
  });
}
