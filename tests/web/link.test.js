// Runs as links (#watch= and the base64url form of the script's raw DEFLATE stream): opened, they end on the
// scripted runner's picture of the same script, in every browser; the share control's link round-trips; links
// that are malformed or inflate too far give their messages and the game plays.
import assert from "node:assert/strict";
import zlib from "node:zlib";
import {after, before, describe, test} from "node:test";

import {browsers, difference, downloadedScript, launch, open, picture, press, runnerPicture, runnerVerdict, serve,
        temporaryFolder, waitForState} from "./harness.js";

let chromium;
let firefox;
let server;

before(async () => {
  chromium = await launch();
  if (browsers.firefox) firefox = await launch("firefox");
  server = await serve();
});
after(async () => {
  await chromium?.close();
  await firefox?.close();
  await server?.close();
});

const fragmentOf = (script) => `#watch=${zlib.deflateRawSync(Buffer.from(script), {level: 9}).toString("base64url")}`;
const scriptOf = (link) => zlib.inflateRawSync(Buffer.from(link.split("#watch=")[1], "base64url")).toString();

const watched = ["press Down Down Down Down Enter", "idle", "press Enter", "idle", "press \"1\" Enter", "idle",
                 "press Esc", "idle", "press Enter", "idle", "press Space", "ticks 40", "press Up", "ticks 30",
                 "wait 0.2"].join("\n");

for (const [browserName, browserOf] of [["Chromium", () => chromium], ...(browsers.firefox ? [["Firefox", () => firefox]] : [])]) {
  test(`a script opened as a link ends on the runner's picture of it, in ${browserName}`, async () => {
    const page = await open(browserOf(), server, {}, null, null, fragmentOf(watched));
    await waitForState(page, "ended");
    assert.match(await page.$eval("#ended-text", (element) => element.textContent), /katsottu loppuun/);
    assert.equal(difference(await picture(page), runnerPicture(watched)), null);
    assert.deepEqual(page.errors, []);
    await page.close();
  });
}

test("the share control's link of a session replays it to the same picture, offline too", async () => {
  const context = await chromium.createBrowserContext();
  await context.overridePermissions(server.url.slice(0, -1), ["clipboard-read", "clipboard-write",
                                                              "clipboard-sanitized-write"]);
  const page = await context.newPage();
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  page.cdp = await page.createCDPSession();
  await page.goto(`${server.url}index.html`);
  await waitForState(page, "waiting");
  for (const key of ["Enter", "Space"]) {
    await press(page, key);
    await new Promise((resolve) => setTimeout(resolve, 300));
  }
  await press(page, "p");
  await waitForState(page, "waiting");
  await page.click("#share");
  await page.waitForFunction(() => /Linkki kopioitu leikepöydälle \([\d\s]+ merkkiä\)/.test(
      document.getElementById("message").textContent), {timeout: 5000});
  const link = await page.evaluate(() => navigator.clipboard.readText());
  assert.equal(link, await page.evaluate(() => window.vkLastLink));
  assert.match(await page.$eval("#message", (element) => element.textContent),
               new RegExp(`\\(${link.length.toLocaleString("fi-FI").replace(/\s/g, "\\s")} merkkiä\\)`));
  const recording = scriptOf(link);
  assert.match(recording, /^# A session of vinhakierukka /);
  await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
  const offline = await serve();
  await server.close();
  try {
    await page.goto(link);
    await waitForState(page, "ended");
    assert.equal(difference(await picture(page), runnerPicture(recording)), null);
    assert.deepEqual(page.errors, []);
  } finally {
    server = offline;  // for the tests after this one (a new port)
    await context.close();
  }
});

test("past 32,000 characters the share control offers the download instead, which replays the session", async () => {
  const page = await open(chromium, server);
  const downloads = temporaryFolder("downloads");
  await page.cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
  await waitForState(page, "waiting");
  // A long session: 20,000 characters of every kind typed at the main menu, which passes them by; a line of the
  // recording each, which compress poorly.
  await page.evaluate(() => {
    let seed = 1;
    for (let i = 0; i < 20000; ++i) {
      seed = (seed * 48271) % 2147483647;
      window.dispatchEvent(new KeyboardEvent("keydown", {key: String.fromCharCode(33 + (seed % 94))}));
    }
  });
  await waitForState(page, "waiting");
  await page.click("#share");
  await page.waitForSelector("#message button", {timeout: 10000});
  const told = await page.$eval("#message", (element) => element.textContent);
  const match = /^Linkistä tulisi ([\d\s]+) merkkiä, liian pitkä viesteihin\. Lataa nauhoitus tiedostona$/.exec(told);
  assert.ok(match, told);
  const link = await page.evaluate(() => window.vkLastLink);
  assert.equal(Number(match[1].replace(/\s/g, "")), link.length);
  assert.ok(link.length > 32000, `${link.length} characters`);
  await page.click("#message button");
  const recording = await downloadedScript(downloads);
  assert.equal(recording, scriptOf(link));
  assert.ok(recording.split("\npress ").length > 20000);
  assert.equal(difference(await picture(page), runnerPicture(recording)), null);
  assert.deepEqual(page.errors, []);
  await page.close();
});

describe("a link that cannot be watched gives its message and the game plays", () => {
  const valid = fragmentOf("idle\n");
  const cases = [
    ["not base64url", "#watch=abc!"],
    ["padded", `${valid}=`],
    ["not DEFLATE", "#watch=_____w"],
    ["cut short", valid.slice(0, -3)],
    ["inflating past 16 MiB", fragmentOf(`# ${"x".repeat(1000)}\n`.repeat(17 << 10))],
    ["with a line the runner refuses", fragmentOf("idle\nfly away\n")],
  ];
  for (const [name, fragment] of cases) {
    test(name, async () => {
      // The runner's verdict on the same link is the page's message.
      const verdict = runnerVerdict("unused.vks", "", ["--script", `x${fragment}`]);
      assert.equal(verdict.status, 2);
      const page = await open(chromium, server, {}, null, null, fragment);
      await waitForState(page, "waiting");
      assert.equal(await page.$eval("#message", (element) => element.textContent), verdict.message);
      assert.equal(difference(await picture(page), runnerPicture("idle")), null);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});
