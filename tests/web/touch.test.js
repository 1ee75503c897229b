// The page on phones and tablets, and with a gamepad or at desktop sizes: touch controls and gestures become the
// keyboard's keys (a game played by touch replays exactly), the soft keyboard types the speed entry, and the
// picture fills the space the controls leave.
import assert from "node:assert/strict";
import {after, before, describe, test} from "node:test";

import {browsers, countPadListeners, difference, launch, open, phones, picture, press, reload, runnerPicture, serve, waitForState} from "./harness.js";

let browser;
let firefox;
let server;
before(async () => {
  browser = await launch();
  if (browsers.firefox) firefox = await launch("firefox");
  server = await serve();
});
after(async () => {
  await browser?.close();
  await firefox?.close();
  await server?.close();
});
// Firefox's emulation gives touches but no coarse pointer: there touch play begins with the first touch, here one
// on the help line, which gives no key.
const everyBrowser = [["Chromium", () => browser], ...(browsers.firefox ? [["Firefox", () => firefox]] : [])];

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));

// The page's picture equals the runner's at the end of the session the page recorded.
async function assertRecordingReplays(page) {
  const recording = await page.evaluate(() => window.vkRecording());
  assert.match(recording, /^# A session of vinhakierukka /);
  assert.equal(difference(await picture(page), runnerPicture(recording)), null);
  assert.deepEqual(page.errors, []);
  return recording;
}

async function tapKey(page, key) {
  await (await page.$(`button[data-key="${key}"]`)).tap();
}

async function tapPicture(page) {
  const box = await (await page.$("#stage")).boundingBox();
  await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
}

// One finger from the picture's middle along `moves` ([dx, dy] each, in CSS pixels), lifted at the end.
async function swipe(page, moves) {
  const box = await (await page.$("#stage")).boundingBox();
  let x = box.x + box.width / 2;
  let y = box.y + box.height / 2;
  await page.touchscreen.touchStart(x, y);
  for (const [dx, dy] of moves) {
    for (let step = 1; step <= 4; ++step) await page.touchscreen.touchMove(x + (dx * step) / 4, y + (dy * step) / 4);
    x += dx;
    y += dy;
  }
  await page.touchscreen.touchEnd();
}

async function openPhone(browserOf, viewport) {
  const page = await open(browserOf(), server, {}, null, viewport);
  await waitForState(page, "waiting");
  if (!(await page.evaluate(() => document.body.classList.contains("touch")))) {
    const box = await (await page.$("#keys")).boundingBox();
    await page.touchscreen.tap(box.x + 4, box.y + 4);
  }
  await page.waitForSelector("#touch-pad", {visible: true});
  return page;
}

for (const [browserName, browserOf] of everyBrowser) {
  for (const [orientation, viewport] of Object.entries(phones)) {
    test(`a whole game by touch alone replays to the same picture, ${orientation}, in ${browserName}`, async () => {
      const page = await openPhone(browserOf, viewport);
      await tapPicture(page);  // Pelaa
      await waitForState(page, "waiting");
      await tapPicture(page);  // past the level start
      await waitForState(page, "playing");
      await swipe(page, [[0, -40]]);
      await sleep(150);
      // A turn after a turn without lifting the finger: up, then left, measured from where it turned.
      await swipe(page, [[0, 40], [-40, 0]]);
      await sleep(150);
      for (const key of ["Up", "Right", "h"]) {
        await tapKey(page, key);
        await sleep(150);
      }
      assert.deepEqual(await page.evaluate(() => [window.scrollY, window.visualViewport.scale]), [0, 1]);
      await tapKey(page, "p");
      await waitForState(page, "waiting");
      await tapPicture(page);  // the pause ends
      await waitForState(page, "playing");
      assert.equal(await page.$eval("#touch-keys", (keys) => keys.hasAttribute("data-prompt")), false);
      await tapKey(page, "Esc");
      await page.waitForFunction(() => document.getElementById("touch-keys").hasAttribute("data-prompt"));
      await waitForState(page, "waiting");
      await tapKey(page, "e");
      await waitForState(page, "playing");
      await tapKey(page, "Esc");
      await waitForState(page, "waiting");
      await tapKey(page, "k");
      await page.waitForFunction(() => vkPicture().height === 480 && vkState === "waiting");
      await sleep(200);
      const recording = await assertRecordingReplays(page);
      for (const line of ["press Up", "press Down", "press Left", "press Right", "press \"h\"", "press \"p\"",
                          "press Esc", "press \"e\"", "press \"k\""]) {
        assert.ok(recording.includes(`\n${line}\n`), `the recording lacks ${line}`);
      }
      await page.close();
    });
  }

  test(`the picture fills the phone's width or height, beside controls of a finger's size, in ${browserName}`,
       async () => {
    const page = await openPhone(browserOf, phones.portrait);
    for (const [orientation, viewport] of Object.entries(phones)) {
      await page.setViewport(viewport);
      await page.waitForFunction((portrait) => {
        const box = document.getElementById("picture").getBoundingClientRect();
        return portrait ? box.width >= 0.95 * innerWidth : box.height >= 0.9 * innerHeight;
      }, {timeout: 5000}, orientation === "portrait");
      const sizes = await page.evaluate(() => {
        const box = (element) => {
          const {left, top, right, bottom, width, height} = element.getBoundingClientRect();
          return {left, top, right, bottom, width, height};
        };
        const shown = box(document.getElementById("picture"));
        const controls = [...document.querySelectorAll(".touch-only button")].filter((b) => b.offsetParent);
        return {
          controls: controls.map((button) => ({key: button.dataset.key || button.id, ...box(button)})),
          buttons: [...document.querySelectorAll("#controls button")].map((button) => box(button).height),
          shown, scrolled: document.documentElement.scrollHeight > innerHeight,
        };
      });
      assert.equal(sizes.scrolled, false, `the page scrolls, ${orientation}`);
      assert.equal(sizes.controls.filter((control) => control.key !== "vibration").length, 10);
      for (const control of sizes.controls) {
        assert.ok(control.width >= 48 && control.height >= 48, `${control.key} is ${control.width}x${control.height}`);
        const over = control.left < sizes.shown.right && control.right > sizes.shown.left &&
                     control.top < sizes.shown.bottom && control.bottom > sizes.shown.top;
        assert.equal(over, false, `${control.key} lies over the picture, ${orientation}`);
      }
      for (const height of sizes.buttons) assert.ok(height >= 44, `a page button is ${height}px tall`);
    }
    await page.close();
  });

  test(`a held d-pad key repeats; a key hides the touch controls, a touch brings them back; none without touch, in ${
           browserName}`, async () => {
    const page = await openPhone(browserOf, phones.portrait);
    const shown = () => page.$eval("#touch-pad", (pad) => pad.offsetParent !== null);
    assert.equal(await shown(), true);
    // The d-pad's Down held in the menu repeats as a held key does.
    const down = await (await page.$('button[data-key="Down"]')).boundingBox();
    await page.touchscreen.touchStart(down.x + down.width / 2, down.y + down.height / 2);
    await sleep(900);
    await page.touchscreen.touchEnd();
    await sleep(100);
    const downs = (await page.evaluate(() => window.vkRecording())).split("\n").filter((line) => line === "press Down");
    assert.ok(downs.length >= 4 && downs.length <= 12, `the held Down gave ${downs.length}`);
    await press(page, "Down");
    assert.equal(await shown(), false);
    await tapKey(page, "Up").catch(() => {});  // hidden: not tappable
    await tapPicture(page);
    assert.equal(await shown(), true);
    await page.close();
    const desktop = await open(browserOf(), server, {}, null, {width: 1300, height: 900});
    await waitForState(desktop, "waiting");
    assert.equal(await desktop.$$eval(".touch-only", (all) => all.every((element) => element.offsetParent === null)),
                 true);
    await desktop.close();
  });
}

// Chromium only: Firefox's remote protocol has no way to insert text as a soft keyboard does.
describe("a phone's soft keyboard", () => {
  // Through the soft keyboard: its text comes in input events (with "Unidentified" key events before, as an
  // Android keyboard sends them, or none), its done key is Enter.
  for (const [name, unidentified] of [["text alone", false], ["Unidentified key events", true]]) {
    test(`the speed entry takes a soft keyboard's text, ${name}`, async () => {
      const page = await open(browser, server, {}, null, phones.portrait);
      await waitForState(page, "waiting");
      for (let i = 0; i < 4; ++i) {
        await tapKey(page, "Down");
        await waitForState(page, "waiting");
      }
      for (let i = 0; i < 2; ++i) {
        await tapKey(page, "Enter");
        await waitForState(page, "waiting");
      }
      await page.waitForSelector("#entry:not([hidden])");
      const font = await page.$eval("#entry input", (input) => parseFloat(getComputedStyle(input).fontSize));
      assert.ok(font >= 16, `the entry's font is ${font}px`);
      await tapPicture(page);
      assert.equal(await page.evaluate(() => document.activeElement.closest("#entry") !== null), true);
      const soft = {type: "rawKeyDown", key: "Unidentified", code: "", windowsVirtualKeyCode: 229};
      for (const text of ["5", "", "3"]) {
        if (unidentified) await page.cdp.send("Input.dispatchKeyEvent", soft);
        if (text) await page.cdp.send("Input.insertText", {text});
        else await press(page, "Backspace");
        await waitForState(page, "waiting");
      }
      assert.equal(await page.$eval("#entry input", (input) => input.value), "");
      await press(page, "Enter");
      await page.waitForSelector("#entry[hidden]");
      await waitForState(page, "waiting");
      const recording = await assertRecordingReplays(page);
      assert.deepEqual(recording.split("\n").filter((line) => line.startsWith("press")).slice(-4),
                       ["press \"5\"", "press Backspace", "press \"3\"", "press Enter"]);
      assert.equal(await page.evaluate(() => document.body.classList.contains("touch")), true);
      await page.close();
    });
  }
});

// Desktop windows: a maximised browser on common screens, one at 125 %.
const desktops = [[1366, 683, 1], [1440, 815, 1], [1536, 779, 1.25], [1920, 995, 1]];

for (const [browserName, browserOf] of everyBrowser) {
  test(`a gamepad's buttons and stick are keys, held ones repeat in the menus, in ${browserName}`, async () => {
    const page = await open(browserOf(), server, {}, () => {
      const pad = {index: 0, connected: true, id: "stub", mapping: "standard", axes: [0, 0, 0, 0],
                   buttons: Array.from({length: 17}, () => ({pressed: false, value: 0}))};
      window.stubPad = pad;
      navigator.getGamepads = () => [pad, null, null, null];
    }, phones.portrait);
    await waitForState(page, "waiting");
    await page.evaluate(() => {
      const connected = new Event("gamepadconnected");
      connected.gamepad = window.stubPad;
      window.dispatchEvent(connected);
    });
    assert.equal(await page.$eval("#touch-pad", (pad) => pad.offsetParent), null);
    const set = (what) => page.evaluate((what) => {
      if (what.button !== undefined) window.stubPad.buttons[what.button].pressed = what.pressed;
      if (what.axes) window.stubPad.axes = what.axes;
    }, what);
    await set({button: 14, pressed: true});  // d-pad left
    await sleep(100);
    await set({button: 14, pressed: false});
    await set({axes: [0, 0.9, 0, 0]});  // the stick held down
    await sleep(900);
    await set({axes: [0, 0, 0, 0]});
    await sleep(100);
    // Gone: its buttons are no longer read.
    await page.evaluate(() => {
      window.stubPad.connected = false;
    });
    await sleep(100);
    await set({button: 0, pressed: true});
    await sleep(100);
    const recording = await assertRecordingReplays(page);
    const presses = recording.split("\n").filter((line) => line.startsWith("press"));
    assert.equal(presses[0], "press Left");
    const downs = presses.filter((line) => line === "press Down").length;
    assert.ok(downs >= 4 && downs <= 12, `the held stick gave ${downs} Downs`);
    assert.equal(presses.length, downs + 1);
    await page.close();
  });

  // Listening makes Chromium poll the pads at every frame: the page listens only while a player is around.
  test(`the page listens for pads a while after the player was last seen, in play, and always once one was used, in ${
           browserName}`, async () => {
    const page = await open(browserOf(), server, {}, `window.vkPadSeconds = 1; (${countPadListeners})();`);
    const listening = async (on) => {
      await page.waitForFunction((on) => (vkPadListeners() > 0) === on, {timeout: 5000, polling: 50}, on);
    };
    // A pad used before in this browser (the test above) is forgotten.
    await waitForState(page, "waiting");
    await page.evaluate(() => localStorage.removeItem("vinhakierukka.gamepad"));
    await reload(page);
    await waitForState(page, "waiting");
    await listening(true);
    await listening(false);
    await press(page, "Down");
    await listening(true);
    await listening(false);
    for (const key of ["Up", "Enter", "Space"]) await press(page, key);
    await waitForState(page, "playing");
    await sleep(2500);
    await listening(true);
    await page.evaluate(() => window.dispatchEvent(new Event("gamepadconnected")));
    await reload(page);
    await waitForState(page, "waiting");
    await sleep(2500);
    await listening(true);
    assert.deepEqual(page.errors, []);
    await page.close();
  });

  test(`at desktop sizes the picture fills the height; whole-number scales are remembered, in ${browserName}`,
       async () => {
    const page = await open(browserOf(), server);
    await waitForState(page, "waiting");
    for (const [width, height, deviceScaleFactor] of desktops) {
      await page.setViewport({width, height, deviceScaleFactor});
      await page.waitForFunction(() => document.getElementById("picture").getBoundingClientRect().height >=
                                       0.9 * innerHeight, {timeout: 5000})
          .catch(async () => assert.fail(`${width}x${height}: ${JSON.stringify(await page.evaluate(() =>
              document.getElementById("picture").getBoundingClientRect()))}`));
    }
    await page.click("#whole-scale");
    await page.waitForFunction(() => document.getElementById("picture").width === 640 &&
                                     document.getElementById("picture").getBoundingClientRect().height === 960);
    await reload(page);
    await waitForState(page, "waiting");
    assert.equal(await page.$eval("#whole-scale", (box) => box.checked), true);
    await page.waitForFunction(() => document.getElementById("picture").getBoundingClientRect().height === 960);
    await page.click("#whole-scale");
    await assertRecordingReplays(page);
    await page.close();
  });
}

test("the manifest's icons are served at the sizes it gives, 192 and 512 px among them and one maskable", async () => {
  const page = await open(browser, server);
  const icons = await page.evaluate(async () => {
    const manifest = await (await fetch(document.querySelector("link[rel=manifest]").href)).json();
    return Promise.all(manifest.icons.map(async (icon) => {
      const image = new Image();
      image.src = new URL(icon.src, location.href);
      await image.decode();
      return {sizes: icon.sizes, purpose: icon.purpose, shown: `${image.naturalWidth}x${image.naturalHeight}`};
    }));
  });
  for (const icon of icons) assert.equal(icon.shown, icon.sizes);
  assert.deepEqual(icons.map((icon) => `${icon.sizes} ${icon.purpose}`).sort(),
                   ["192x192 any", "256x256 any", "512x512 any", "512x512 maskable"]);
  await page.close();
});
