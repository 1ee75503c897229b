// The page in headless Chromium: its picture at each moment equals the scripted runner's, keys stay the game's,
// recordings replay, scripts are watched, the end offers a new start, and the page works offline.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, describe, test} from "node:test";

import {browsers, difference, downloadedScript, launch, open, pageParameters, picture, playScript, press, runnerPicture,
        runnerVerdict, serve, temporaryFolder, waitForState} from "./harness.js";

let browser;
let firefox;
let server;
const scripts = temporaryFolder("scripts");

before(async () => {
  browser = await launch();
  if (browsers.firefox) firefox = await launch("firefox");
  server = await serve(scripts);
});
after(async () => {
  await browser?.close();
  await firefox?.close();
  await server?.close();
});
// The tests that hold in every browser run in Firefox too, where it is installed.
const everyBrowser = [["Chromium", () => browser], ...(browsers.firefox ? [["Firefox", () => firefox]] : [])];

async function assertSameAsRunner(page, script) {
  const shown = await picture(page), expected = runnerPicture(script);
  // The speed entry's blinking cursor is the page's own, as it is the window's: the runner's picture has none.
  const cells = changedCells(shown, expected);
  if (cells.size !== 1 || ![...cells.values()][0].every((line) => line >= 8)) {
    assert.equal(difference(shown, expected), null);
  }
  assert.deepEqual(page.errors, []);
}

// The text cells (as "row,column" from 1) where two pictures of the same size differ, each with the glyph lines
// (0-15) that differ in it.
function changedCells(one, other) {
  const cells = new Map();
  for (let i = 0; i < one.data.length; i += 4) {
    if (one.data.readUInt32LE(i) === other.data.readUInt32LE(i)) continue;
    const x = (i >> 2) % one.width, y = Math.floor((i >> 2) / one.width);
    const cell = `${Math.floor(y / 16) + 1},${Math.floor(x / 8) + 1}`;
    const lines = cells.get(cell) || [];
    if (!lines.includes(y % 16)) lines.push(y % 16);
    cells.set(cell, lines);
  }
  return cells;
}

// Each moment as a script: the runner's shot at its end is what the page must show after the same keys and ticks.
const moments = [
  ["main menu", "idle"],
  ["keys help", "press Down Enter\nidle"],
  ["instructions", "press Down Down Enter\nidle"],
  ["information", "press Down Down Down Enter\nidle"],
  ["speed screen while typing, with ä and Ö", "press Down Down Down Down Enter\nidle\npress Enter\nidle\npress \"ä\" \"Ö1\"\nidle"],
  ["speed screen's Redo from start", "press Down Down Down Down Enter\nidle\npress Enter\nidle\npress \"1,2\" Enter\nidle"],
  ["level start", "press Enter\nidle"],
  ["ticks with steering", "clock 09:30:00.00 +3\npress Enter\nidle\npress Space\nticks 40\npress Up\nticks 30\npress Left\nticks 25"],
  ["pause", "press Enter\nidle\npress Space\nticks 20\npress \"p\"\nidle"],
  ["quit prompt", "press Enter\nidle\npress Space\nticks 20\npress Esc\nidle"],
  ["game over", "press Enter\nidle\npress Space\nticks 20\npress Esc\nidle\npress \"k\"\nidle"],
  ["farewell", "press Down Down Down Down Down Enter\nidle"],
];

for (const [browserName, browserOf] of everyBrowser) {
  describe(`the page's picture equals the runner's, in ${browserName}`, () => {
    for (const [name, script] of moments) {
      test(name, async () => {
        const page = await open(browserOf(), server, pageParameters(script));
        await playScript(page, script);
        await assertSameAsRunner(page, script);
        await page.close();
      });
    }
  });

  test(`the game's keys never scroll or leave the page, and the picture keeps the focus, in ${browserName}`,
       async () => keysStayTheGames(browserOf()));
}

async function keysStayTheGames(browser) {
  const page = await open(browser, server, pageParameters("idle"));
  await waitForState(page, "waiting");
  await page.evaluate(() => {
    document.documentElement.style.height = "auto";
    document.body.style.height = "4000px";
    window.scrollTo(0, 200);
  });
  for (const key of ["Down", "Up", "Space", "Tab", "Backspace", "Left", "Right"]) {
    await press(page, key);
    await waitForState(page, "waiting");
    assert.equal(await page.evaluate(() => window.scrollY), 200, `${key} scrolled the page`);
    assert.equal(await page.evaluate(() => document.activeElement?.id), "picture", `${key} moved the focus`);
  }
  // The browser keeps its shortcuts and function keys; the game's keys are the game's alone.
  const taken = await page.evaluate(() => [
    ["r", {ctrlKey: true}], ["t", {metaKey: true}], ["ArrowLeft", {altKey: true}], ["F5", {}], ["F12", {}],
    ["ArrowDown", {}], ["Tab", {}], ["h", {}],
  ].map(([key, modifiers]) => {
    const event = new KeyboardEvent("keydown", {key, ...modifiers, cancelable: true, bubbles: true});
    window.dispatchEvent(event);
    return `${key}:${event.defaultPrevented}`;
  }));
  assert.deepEqual(taken, ["r:false", "t:false", "ArrowLeft:false", "F5:false", "F12:false", "ArrowDown:true",
                           "Tab:true", "h:true"]);
  await waitForState(page, "waiting");
  for (const elsewhere of ["#keys", "#fullscreen"]) {
    await page.click(elsewhere);
    await page.waitForFunction(() => document.activeElement?.id === "picture", {timeout: 2000});
  }
  // The menu took every key: Down, Up, then Left and Right (no meaning there) leave it on the first item; the
  // Down, Tab and h made as events above move it to the second.
  await assertSameAsRunner(page, "press Down Up Space Tab Backspace Left Right Down Tab \"h\"\nidle");
  await page.close();
}

test("the speed entry's cursor blinks in its cell alone: an underline, a half block after Insert", async () => {
  const script = "press Down Down Down Down Enter\nidle\npress Enter\nidle";
  const page = await open(browser, server, pageParameters(script));
  await playScript(page, script);
  for (const [shape, lines] of [["underline", [14, 15]], ["half block", [8, 9, 10, 11, 12, 13, 14, 15]]]) {
    if (shape === "half block") {
      await press(page, "Insert");
      await waitForState(page, "waiting");
    }
    const first = await picture(page);
    await new Promise((resolve) => setTimeout(resolve, 300));
    const cells = changedCells(first, await picture(page));
    assert.equal(cells.size, 1, `${shape}: the cells that changed in 300 ms: ${[...cells.keys()]}`);
    assert.deepEqual([...cells.values()][0].sort((a, b) => a - b), lines, shape);
  }
  assert.deepEqual(page.errors, []);
  await page.close();
});

test("fullscreen comes from the button and goes with Alt+Enter, which the game never sees", async () => {
  const page = await open(browser, server, pageParameters("idle"));
  await waitForState(page, "waiting");
  await page.click("#fullscreen");
  await page.waitForFunction(() => document.fullscreenElement?.id === "stage", {timeout: 5000});
  // The whole screen at 4:3: as wide as it is, or as high.
  await page.waitForFunction(() => {
    const canvas = document.getElementById("picture");
    return canvas.width * 3 === canvas.height * 4 && (canvas.width === innerWidth || canvas.height === innerHeight);
  }, {timeout: 5000});
  await page.cdp.send("Input.dispatchKeyEvent",
                      {type: "rawKeyDown", key: "Enter", code: "Enter", windowsVirtualKeyCode: 13, modifiers: 1});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", key: "Enter", code: "Enter", modifiers: 1});
  await page.waitForFunction(() => document.fullscreenElement === null, {timeout: 5000});
  assert.equal(await page.evaluate(() => window.vkState), "waiting");
  await assertSameAsRunner(page, "idle");
  await page.close();
});

test("a session recorded in the page replays with --script to the same picture", async () => {
  const page = await open(browser, server);
  const downloads = temporaryFolder("downloads");
  await page.cdp.send("Browser.setDownloadBehavior", {behavior: "allow", downloadPath: downloads});
  await press(page, "Enter");
  await waitForState(page, "waiting");
  await press(page, "Space");
  await new Promise((resolve) => setTimeout(resolve, 400));
  await press(page, "Up");
  await new Promise((resolve) => setTimeout(resolve, 300));
  await press(page, "p");
  await waitForState(page, "waiting");
  await page.click("#record");
  const recording = await downloadedScript(downloads);
  assert.match(recording, /^# A session of vinhakierukka /);
  assert.match(recording, /\nticks \d+\npress "p"\nidle\n/);
  await assertSameAsRunner(page, recording);
  await page.close();
});

// A short game at the fastest speed, steered.
const watched = ["press Down Down Down Down Enter", "idle", "press Enter", "idle", "press \"1\" Enter", "idle",
                 "press Esc", "idle", "press Enter", "idle", "press Space", "ticks 150", "press Up", "ticks 150"]
                    .join("\n");

test("a script watched from the address reaches the runner's last picture, and Space pauses it", async () => {
  fs.writeFileSync(path.join(scripts, "watched.vks"), watched);
  const page = await open(browser, server, {watch: "extra/watched.vks"});
  await waitForState(page, "watching");
  await press(page, "Space");
  await waitForState(page, "paused");
  const ticksShown = await picture(page);
  await new Promise((resolve) => setTimeout(resolve, 300));
  assert.equal(difference(await picture(page), ticksShown), null, "the picture moved while paused");
  await press(page, "Space");
  await waitForState(page, "watching");
  await waitForState(page, "ended");
  assert.match(await page.$eval("#ended-text", (element) => element.textContent), /katsottu loppuun/);
  await assertSameAsRunner(page, watched);
  await page.close();
});

test("a script chosen with the Watch control is shown, and Esc ends it", async () => {
  const file = path.join(scripts, "chosen.vks");
  fs.writeFileSync(file, "press Enter\nidle\npress Space\nticks 30\nwait 30\n");
  const page = await open(browser, server);
  await waitForState(page, "waiting");
  const [chooser] = await Promise.all([page.waitForFileChooser(), page.click("#watch")]);
  await chooser.accept([file]);
  await waitForState(page, "watching");
  await page.waitForFunction(() => vkPicture().height === 480, {timeout: 5000});
  await press(page, "Esc");
  await waitForState(page, "ended");
  await page.close();
});

test("a script dropped on the page is watched to the runner's last picture", async () => {
  const script = "press Enter\nidle\npress Space\nticks 12\npress Down\nticks 8\n";
  const page = await open(browser, server);
  await waitForState(page, "waiting");
  await page.evaluate((text) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([text], "dropped.vks", {type: "text/plain"}));
    document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: dropped, bubbles: true, cancelable: true}));
  }, script);
  await waitForState(page, ["watching", "paused"]);
  await waitForState(page, "ended");
  await assertSameAsRunner(page, script);
  await page.close();
});

// Drops a script file on the page, as a player would.
async function drop(page, name, text) {
  await page.evaluate((name, text) => {
    const dropped = new DataTransfer();
    dropped.items.add(new File([text], name, {type: "text/plain"}));
    document.body.dispatchEvent(new DragEvent("drop", {dataTransfer: dropped, bubbles: true, cancelable: true}));
  }, name, text);
}

for (const [name, launched] of everyBrowser) {
  test(`a refused script leaves the game as it was, a failing one ends with a message, and play starts afresh, in ${
           name}`, async () => {
    const page = await open(launched(), server, pageParameters(""));
    await playScript(page, "idle\npress Down\nidle");
    const before = await page.evaluate(() => window.vkRecording());
    const refused = "idle\0\npress Enter\n";
    const verdict = runnerVerdict("refused.vks", refused);
    await drop(page, "refused.vks", refused);
    await page.waitForFunction(() => document.getElementById("message").textContent !== "", {timeout: 20000});
    assert.equal(await page.$eval("#message", (element) => element.textContent), verdict.message);
    assert.equal(await page.evaluate(() => window.vkState), "waiting");
    assert.equal(await page.evaluate(() => window.vkRecording()), before);
    await playScript(page, "press Down\nidle");
    await assertSameAsRunner(page, "idle\npress Down\nidle\npress Down\nidle");

    const failing = "idle\nticks 5\n";
    assert.equal(runnerVerdict("failing.vks", failing).status, 2);
    await drop(page, "failing.vks", failing);
    await waitForState(page, "ended");
    assert.match(await page.$eval("#ended-text", (element) => element.textContent), /ei voitu katsoa loppuun/);
    // While a script shows, the Record control keeps the game played before it.
    const kept = await page.evaluate(() => window.vkRecording());
    assert.deepEqual(kept.split("\n").filter((line) => line.startsWith("press")), ["press Down", "press Down"]);
    await page.click("#again");
    await waitForState(page, "waiting");
    await assertSameAsRunner(page, "idle");
    assert.doesNotMatch(await page.evaluate(() => window.vkRecording()), /press Down/);
    await page.close();
  });
}

test("the program's end shows the end, and it starts again", async () => {
  const page = await open(browser, server, pageParameters(""));
  const farewell = "press Down Down Down Down Down Enter\nidle\npress Space\nidle";
  await playScript(page, farewell);
  await waitForState(page, "ended");
  assert.equal(await page.$eval("#ended", (element) => !element.hidden), true);
  assert.match(await page.$eval("#ended-text", (element) => element.textContent), /päättynyt/);
  await assertSameAsRunner(page, farewell);
  await page.click("#again");
  await waitForState(page, "waiting");
  assert.equal(await page.$eval("#ended", (element) => element.hidden), true);
  await assertSameAsRunner(page, "idle");
  await page.close();
});

test("after one load the page loads again with the server stopped", async () => {
  const offlineBrowser = await launch();
  const offlineServer = await serve();
  try {
    const page = await open(offlineBrowser, offlineServer, pageParameters("idle"));
    await waitForState(page, "waiting");
    await page.waitForFunction(() => navigator.serviceWorker.controller !== null, {timeout: 10000});
    await offlineServer.close();
    await page.reload();
    await waitForState(page, "waiting");
    await assertSameAsRunner(page, "idle");
  } finally {
    await offlineBrowser.close();
  }
});
