// What the browser tests share: a local server for the page's folder, headless Chromium, keys typed through
// the DevTools protocol, the page's picture, and the scripted runner's picture of the same moment.
import {execFileSync, spawnSync} from "node:child_process";
import fs from "node:fs";
import http from "node:http";
import os from "node:os";
import path from "node:path";
import puppeteer from "puppeteer-core";

import {readPng} from "./png.js";

// The page's folder and the native program, from the test command.
export const site = process.env.VK_SITE;
export const program = process.env.VK_PROGRAM;
if (!site || !program) throw new Error("set VK_SITE (the page's folder) and VK_PROGRAM (the native program)");

export function temporaryFolder(name) {
  return fs.mkdtempSync(path.join(os.tmpdir(), `vk-web-${name}-`));
}

const types = {
  ".html": "text/html; charset=utf-8", ".js": "text/javascript", ".css": "text/css", ".wasm": "application/wasm", ".png": "image/png",
  ".webmanifest": "application/manifest+json", ".vks": "text/plain; charset=utf-8",
};

// Serves the page's folder at / and `extra` (a folder of scripts) at /extra/, on 127.0.0.1 only; `routes` maps
// other paths to handlers of their own, (request, response) => ...; addresses as long as the benchmarks' halt
// lists are taken.
export async function serve(extra, routes = {}) {
  const server = http.createServer({maxHeaderSize: 1 << 20}, (request, response) => {
    const pathname = decodeURIComponent(new URL(request.url, "http://127.0.0.1").pathname);
    if (routes[pathname]) {
      routes[pathname](request, response);
      return;
    }
    const file = pathname.startsWith("/extra/") && extra ? path.join(extra, path.basename(pathname))
                                                         : path.join(site, pathname === "/" ? "index.html" : pathname);
    fs.readFile(file, (error, data) => {
      if (error) {
        response.writeHead(404);
        response.end();
        return;
      }
      response.writeHead(200, {"Content-Type": types[path.extname(file)] || "application/octet-stream",
                               "Cache-Control": "no-cache"});
      response.end(data);
    });
  });
  await new Promise((resolve) => server.listen(0, "127.0.0.1", resolve));
  return {
    url: `http://127.0.0.1:${server.address().port}/`,
    close: () => new Promise((resolve) => {
      server.closeAllConnections();
      server.close(resolve);
    }),
  };
}

// A program from the variable `setting`, or the first of `names` found on PATH; null when there is none.
function findProgram(setting, names) {
  if (process.env[setting]) return process.env[setting];
  for (const name of names) {
    for (const folder of (process.env.PATH || "").split(path.delimiter)) {
      const candidate = path.join(folder, name);
      try {
        fs.accessSync(candidate, fs.constants.X_OK);
        return candidate;
      } catch {
        // not here
      }
    }
  }
  return null;
}

// The browsers the tests drive: Chromium always, Firefox (ESR) where it is installed.
export const browsers = {
  chromium: findProgram("VK_CHROMIUM", ["chromium", "chromium-browser", "google-chrome", "google-chrome-stable"]),
  firefox: findProgram("VK_FIREFOX", ["firefox-esr", "firefox"]),
};

export async function launch(kind = "chromium") {
  const executablePath = browsers[kind];
  if (!executablePath) throw new Error(`no ${kind} on PATH; set VK_${kind.toUpperCase()} to the browser's program`);
  if (kind === "firefox") {
    return puppeteer.launch({browser: "firefox", executablePath, headless: true, userDataDir: temporaryFolder("profile"),
                             defaultViewport: {width: 1300, height: 1100}});
  }
  const args = ["--headless", "--disable-gpu", "--disable-quic", "--no-first-run", "--disable-background-networking",
                "--disable-component-update", "--disable-sync", "--disable-extensions"];
  // Chromium refuses to start as root with its sandbox on.
  if (process.getuid?.() === 0) args.push("--no-sandbox");
  return puppeteer.launch({executablePath, headless: true, userDataDir: temporaryFolder("profile"), args,
                           defaultViewport: {width: 1300, height: 1100}});
}

// Emulated phones (CSS pixels, device pixel ratio 3, a touch screen as the only pointer).
const phone = {deviceScaleFactor: 3, isMobile: true, hasTouch: true};
export const phones = {
  portrait: {width: 390, height: 844, ...phone},
  landscape: {width: 844, height: 390, isLandscape: true, ...phone},
};

// Opens the page with `parameters` (an object of the page's address parameters).
// `before`, if given, runs in the page before its own scripts (to set a test hook); `viewport` (one of `phones`,
// say) is the page's from the start.
// `fragment` (from "#") ends the address.
export async function open(browser, server, parameters = {}, before = null, viewport = null, fragment = "") {
  const page = await browser.newPage();
  if (before) await page.evaluateOnNewDocument(before);
  if (viewport) await page.setViewport(viewport);
  page.errors = [];
  page.on("pageerror", (error) => page.errors.push(error.message));
  // Chromium's own protocol where there is one (it types ä as a key, which puppeteer's typing does not there).
  page.cdp = (await browser.version()).toLowerCase().includes("chrom")
                 ? await page.createCDPSession() : null;
  const query = new URLSearchParams(parameters).toString();
  await page.goto(`${server.url}index.html${query ? `?${query}` : ""}${fragment}`);
  return page;
}

// A start-up script for `open` (or to run inside one): window.vkPadListeners() counts the page's listeners for
// gamepads, while which the browser polls them.
export function countPadListeners() {
  const listeners = new Map([["gamepadconnected", new Set()], ["gamepaddisconnected", new Set()]]);
  const add = window.addEventListener;
  const remove = window.removeEventListener;
  window.addEventListener = function (type, listener, options) {
    listeners.get(type)?.add(listener);
    return add.call(this, type, listener, options);
  };
  window.removeEventListener = function (type, listener, options) {
    listeners.get(type)?.delete(listener);
    return remove.call(this, type, listener, options);
  };
  window.vkPadListeners = () => [...listeners.values()].reduce((count, set) => count + set.size, 0);
}

// Reloads the page once its loads are over. Firefox reports a load that a navigation cuts short (the icon's,
// through the page's service worker) as an error of the page.
export async function reload(page) {
  await page.waitForNetworkIdle({idleTime: 200});
  await page.reload();
}

export async function waitForState(page, states, timeout = 20000) {
  const wanted = [].concat(states);
  await page.waitForFunction((wanted) => wanted.includes(window.vkState), {timeout, polling: 10}, wanted);
}

// The browser's names for the script format's keys.
const namedKeys = {
  Up: ["ArrowUp", 38], Down: ["ArrowDown", 40], Left: ["ArrowLeft", 37], Right: ["ArrowRight", 39],
  Enter: ["Enter", 13, "\r"], Esc: ["Escape", 27], Space: [" ", 32, " ", "Space"], Tab: ["Tab", 9],
  Backspace: ["Backspace", 8], Delete: ["Delete", 46], Home: ["Home", 36], End: ["End", 35], Insert: ["Insert", 45],
};

// Types one key: a key name of the script format, or one character (ä too, which puppeteer's own typing
// sends no key-down for).
export async function press(page, key) {
  if (!page.cdp) {
    await page.keyboard.press(namedKeys[key] ? namedKeys[key][0] : key);
    return;
  }
  let event;
  if (namedKeys[key]) {
    const [name, code, text, codeName] = namedKeys[key];
    event = {key: name, code: codeName || name, windowsVirtualKeyCode: code, text, unmodifiedText: text};
  } else {
    const upper = key.toUpperCase();
    const code = /^[A-Z]$/.test(upper) ? `Key${upper}` : /^[0-9]$/.test(key) ? `Digit${key}` : "";
    event = {key, code, text: key, unmodifiedText: key,
             windowsVirtualKeyCode: /^[A-Z0-9]$/.test(upper) ? upper.charCodeAt(0) : 0};
  }
  await page.cdp.send("Input.dispatchKeyEvent", {type: event.text ? "keyDown" : "rawKeyDown", ...event});
  await page.cdp.send("Input.dispatchKeyEvent", {type: "keyUp", ...event, text: undefined});
}

// The page's picture now, as {width, height, data} with RGBA bytes.
export async function picture(page) {
  const shown = await page.evaluate(() => {
    const {width, height, data} = window.vkPicture();
    let binary = "";
    for (let i = 0; i < data.length; i += 0x8000) binary += String.fromCharCode(...data.subarray(i, i + 0x8000));
    return {width, height, base64: btoa(binary)};
  });
  return {width: shown.width, height: shown.height, data: Buffer.from(shown.base64, "base64")};
}

// Runs `script` (its text) with the scripted runner and returns the picture of the moment where it ends.
export function runnerPicture(script) {
  // The runner writes its pictures only inside the folder it runs in.
  const folder = temporaryFolder("runner");
  fs.writeFileSync(path.join(folder, "moment.vks"), `${script.trimEnd()}\nshot end.png\n`);
  execFileSync(path.resolve(program), ["--script", "moment.vks"], {cwd: folder, stdio: ["ignore", "ignore", "inherit"]});
  return readPng(path.join(folder, "end.png"));
}

// The text of the first script downloaded into `folder` (the browser's download folder), once it is there.
export async function downloadedScript(folder) {
  let files = [];
  for (let tries = 0; tries < 100 && !files.some((name) => name.endsWith(".vks")); ++tries) {
    await new Promise((resolve) => setTimeout(resolve, 50));
    files = fs.readdirSync(folder);
  }
  return fs.readFileSync(path.join(folder, files.find((name) => name.endsWith(".vks"))), "utf8");
}

// Where two pictures first differ, or null when they are the same.
export function difference(shown, expected) {
  if (shown.width !== expected.width || shown.height !== expected.height) {
    return `the page shows ${shown.width}x${shown.height}, the runner ${expected.width}x${expected.height}`;
  }
  for (let i = 0; i < expected.data.length; ++i) {
    if (shown.data[i] !== expected.data[i]) {
      const pixel = i >> 2;
      return `first difference at (${pixel % expected.width}, ${Math.floor(pixel / expected.width)})`;
    }
  }
  return null;
}

// The script's words: key names, and each character of a quoted text.
function keysOf(words) {
  const keys = [];
  for (const word of words) {
    if (word.startsWith("\"")) keys.push(...[...word.slice(1, -1)]);
    else keys.push(word);
  }
  return keys;
}

// The page's address parameters that give a script's clock and halt at each of its ticks lines. Only the
// commands a moment needs: clock (first), press, idle, ticks, expect ended.
export function pageParameters(script) {
  const parameters = {clock: "12:00:00.00", step: "0"};
  const halts = [];
  let ticks = 0;
  for (const line of script.split("\n")) {
    const words = line.replace(/#.*/, "").match(/"[^"]*"|\S+/g) || [];
    if (words[0] === "clock") {
      parameters.clock = words[1];
      if (words[2]) parameters.step = words[2].slice(1);
    } else if (words[0] === "ticks") {
      ticks += Number(words[1]);
      halts.push(ticks);
    }
  }
  if (halts.length) parameters.halt = halts.join(",");
  return parameters;
}

// Plays `script` into the page as the runner would: its keys when the program stands, its ticks to the halts.
export async function playScript(page, script) {
  for (const line of script.split("\n")) {
    const words = line.replace(/#.*/, "").match(/"[^"]*"|\S+/g) || [];
    if (words[0] === "press") {
      for (const key of keysOf(words.slice(1))) await press(page, key);
    } else if (words[0] === "idle" || words[0] === "ticks") {
      await waitForState(page, ["waiting", "ended"]);
    } else if (words[0] === "expect" && words[1] === "ended") {
      await waitForState(page, "ended");
    }
  }
}

// What the scripted runner says of the script `bytes` run as `--script name` (or with `options`): its status and
// its stderr.
export function runnerVerdict(name, bytes, options = ["--script", name]) {
  const folder = temporaryFolder("runner");
  fs.writeFileSync(path.join(folder, name), bytes);
  const run = spawnSync(path.resolve(program), options, {cwd: folder, encoding: "utf8"});
  return {status: run.status, message: run.stderr.trim()};
}
