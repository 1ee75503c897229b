// Benchmarks of the page in headless Chromium, printed as one table beside their goals: the time from load to the
// menu, tick pacing and the cost of a frame, the browser's processor use in the menu, and the download size.
//
//   VK_SITE=build-web/site node tests/web/bench.js      (tools/bench-web builds the page and runs this)
import fs from "node:fs";
import zlib from "node:zlib";
import path from "node:path";

import {countPadListeners, launch, open, phones, press, serve, site, temporaryFolder, waitForState} from "./harness.js";

const sleep = (milliseconds) => new Promise((resolve) => setTimeout(resolve, milliseconds));
const median = (values) => quantile(values, 0.5);
function quantile(values, q) {
  const sorted = [...values].sort((a, b) => a - b);
  return sorted[Math.min(sorted.length - 1, Math.floor(q * sorted.length))];
}
const rows = [];
const row = (measure, figure, goal, met) => rows.push([measure, figure, goal, met === undefined ? "" : met ? "yes" : "no"]);

// Processor time of each process in the tree under `root`, in seconds, by process id.
function processTreeSeconds(root) {
  const parents = new Map();
  const times = new Map();
  for (const entry of fs.readdirSync("/proc")) {
    if (!/^\d+$/.test(entry)) continue;
    try {
      const stat = fs.readFileSync(`/proc/${entry}/stat`, "utf8");
      const fields = stat.slice(stat.lastIndexOf(")") + 2).split(" ");
      parents.set(+entry, +fields[1]);
      times.set(+entry, (+fields[11] + +fields[12]) / 100);
    } catch {
      // gone meanwhile
    }
  }
  const tree = new Map();
  for (const [pid, seconds] of times) {
    for (let p = pid; p; p = parents.get(p)) {
      if (p === root) {
        tree.set(pid, seconds);
        break;
      }
    }
  }
  return tree;
}

// Processor time the tree under `root` spent between two readings (processes that ended meanwhile not counted).
function spentSeconds(before, after) {
  let total = 0;
  for (const [pid, seconds] of after) total += seconds - (before.get(pid) || 0);
  return total;
}

const browser = await launch();
const server = await serve(temporaryFolder("bench-scripts"));
try {
  // Load to menu: the first picture on the canvas, from navigation start; five loads, the service worker's
  // cache unregistered before each so that every file comes from the server.
  const loads = [];
  for (let i = 0; i < 5; ++i) {
    const context = await browser.createBrowserContext();
    const page = await context.newPage();
    await page.goto(`${server.url}index.html`);
    await waitForState(page, "waiting");
    loads.push(await page.evaluate(() => vkPage.firstFrameAt));
    await context.close();
  }
  row("Page load to the menu shown, local server, 5 fresh loads: median (max)",
      `${median(loads).toFixed(0)} ms (${Math.max(...loads).toFixed(0)} ms)`, "at most 200 ms", median(loads) <= 200);

  // Tick pacing and frame cost, at speed 10 (the default) and speed 1, while a game runs straight ahead: on a
  // desktop window, and on a phone (portrait, device pixel ratio 3) with the processor slowed 4 times, as a
  // mid-range phone's is.
  const speedOne = ["Down", "Down", "Down", "Down", "Enter", "Enter", "1", "Enter", "Esc"];
  const desktop = {width: Number(process.env.VK_BENCH_WIDTH || 1400), height: Number(process.env.VK_BENCH_HEIGHT || 1100)};
  for (const [speed, keys, ticks, target, slowdown, viewport] of [
    ["10", [], 220, 4 - 0.0052 + 5000 * 0.0052, 1, desktop], ["1", speedOne, 220, 4, 1, desktop],
    ["10", [], 220, 4 - 0.0052 + 5000 * 0.0052, 4, phones.portrait], ["1", speedOne, 220, 4, 4, phones.portrait]]) {
    const page = await open(browser, server, {}, null, viewport);
    await waitForState(page, "waiting");
    for (const key of keys) {
      await press(page, key);
      await waitForState(page, "waiting");
    }
    await press(page, "Enter");
    await waitForState(page, "waiting");
    await page.evaluate(() => {
      vkPage.tickTimes = [];
      vkPage.frameCosts.length = 0;
    });
    await page.cdp.send("Emulation.setCPUThrottlingRate", {rate: slowdown});
    const where = slowdown > 1 ? `, phone at ${slowdown}x slower` : "";
    const shown = await page.$eval("#picture", (canvas) => `${canvas.width}x${canvas.height}`);
    const cdp = page.cdp;
    await cdp.send("Performance.enable");
    const metric = async (name) => (await cdp.send("Performance.getMetrics")).metrics.find((m) => m.name === name).value;
    const busyBefore = await metric("TaskDuration");
    await press(page, "Space");
    await page.waitForFunction((ticks) => vkPage.tickTimes.length >= ticks, {timeout: 60000, polling: 50}, ticks);
    const busy = (await metric("TaskDuration")) - busyBefore;
    const {times, costs} = await page.evaluate(() => ({times: vkPage.tickTimes, costs: vkPage.frameCosts}));
    const periods = times.slice(11, ticks).map((t, i) => t - times[10 + i]);  // past the first few ticks
    const medianPeriod = median(periods);
    // The page's clock counts tenths of a millisecond; the mean, from the first to the last, is finer.
    const mean = (times[ticks - 1] - times[10]) / (ticks - 11);
    const error = (100 * Math.abs(medianPeriod - target)) / target;
    const deviation = quantile(periods.map((p) => Math.abs(p - target)), 0.95);
    row(`Tick period at speed ${speed}${where} (target ${target.toFixed(3)} ms), ${periods.length} ticks: median`,
        `${medianPeriod.toFixed(3)} ms (${error.toFixed(2)} % off; mean ${mean.toFixed(3)} ms)`, "within 0.5 %",
        error <= 0.5);
    row(`Tick period at speed ${speed}${where}: p95 of abs(period - target) (max)`,
        `${deviation.toFixed(2)} ms (${Math.max(...periods.map((p) => Math.abs(p - target))).toFixed(2)} ms)`,
        "at most 1 ms", deviation <= 1);
    const frames = costs.length;
    const seconds = (times[ticks - 1] - times[0]) / 1000;
    const frameGoal = slowdown > 1 ? 2 : 1;
    row(`Frame cost on the main thread at speed ${speed}${where}, canvas ${shown}, ${frames} frames: present median / p95`,
        `${median(costs).toFixed(2)} / ${quantile(costs, 0.95).toFixed(2)} ms`, `at most ${frameGoal} ms`,
        quantile(costs, 0.95) <= frameGoal);
    row(`Main thread busy at speed ${speed}${where}, all its tasks (ticks, frames, the browser's own), per frame shown`,
        `${((busy * 1000) / Math.max(frames, 1)).toFixed(2)} ms (${(busy / seconds * 100).toFixed(1)} % of the time)`, "");
    if (process.env.VK_BENCH_PERIODS) console.error(`speed ${speed} periods`, periods.map((p) => p.toFixed(1)).join(" "));
    await page.close();
  }

  // A long halt list in the address (10,000 ticks) is read once: the menu comes as soon as without one.
  {
    const halts = Array.from({length: 10000}, (_, i) => 1000000 + i).join(",");
    const page = await browser.newPage();
    await page.goto(`${server.url}index.html?clock=12:00:00.00&halt=${halts}`);
    await waitForState(page, "waiting");
    const shown = await page.evaluate(() => vkPage.firstFrameAt);
    row("Page load to the menu with a halt list of 10,000 ticks in the address", `${shown.toFixed(0)} ms`,
        "at most 200 ms", shown <= 200);
    await page.close();
  }

  // Processor use of all the browser's processes in the menu as a player leaves it (the kernel counts hundredths
  // of a second), measured last, once the browser has settled from its own start: from the menu shown until the
  // page stops listening for gamepads (the browser polls them while it listens), from then to 40 s (the browser's
  // own work after a load falls there: its engine's and its memory reports), and a minute from 40 s; beside them the
  // page of a player who has used a pad here, which listens all the while, and the same browser on an empty page,
  // what no page can save.
  const pid = browser.process().pid;
  // The share of a core spent while `until()` runs, and how long it ran, in seconds.
  const cpu = async (until) => {
    const before = processTreeSeconds(pid);
    const start = Date.now();
    await until();
    const elapsed = (Date.now() - start) / 1000;
    return {percent: (100 * spentSeconds(before, processTreeSeconds(pid))) / elapsed, elapsed};
  };
  const what = "CPU of all the browser's processes in the menu";
  const settled = 40;
  // Long enough that the browser's own bursts, a few hundredths of a second each, even out.
  const steady = 60;
  // The menu shown, as a player's who has used a pad here or not; and when it was shown.
  const menu = async (padUsed) => {
    const page = await open(browser, server, {}, countPadListeners);
    if (padUsed) {
      await page.evaluate(() => localStorage.setItem("vinhakierukka.gamepad", "1"));
      await page.reload();
    }
    await waitForState(page, "waiting");
    return {page, shown: Date.now()};
  };
  const untilSettled = (shown) => sleep(settled * 1000 - (Date.now() - shown));
  {
    const {page, shown} = await menu(false);
    const looking = await cpu(() => page.waitForFunction(() => vkPadListeners() === 0, {timeout: 60000, polling: 500}));
    row(`${what} while the page listens for gamepads: its first ${looking.elapsed.toFixed(0)} s after it is shown`,
        `${looking.percent.toFixed(2)} % of a core`, "");
    const settling = await cpu(() => untilSettled(shown));
    row(`${what}, no longer listening: from ${looking.elapsed.toFixed(0)} to ${settled} s after it is shown`,
        `${settling.percent.toFixed(2)} % of a core`, "");
    const left = await cpu(() => sleep(steady * 1000));
    row(`${what}, no longer listening: ${steady} s from ${settled} s after it is shown`,
        `${left.percent.toFixed(2)} % of a core`, "at most 0.5 % of a core", left.percent <= 0.5);
    await page.close();
  }
  {
    const {page, shown} = await menu(true);
    await untilSettled(shown);
    const listening = await cpu(() => sleep(steady * 1000));
    row(`${what}, a pad used here before (listening all the while): ${steady} s from ${settled} s after it is shown`,
        `${listening.percent.toFixed(2)} % of a core`, "");
    await page.evaluate(() => localStorage.removeItem("vinhakierukka.gamepad"));
    await page.close();
  }
  {
    const page = await browser.newPage();
    await sleep(2000);
    const empty = await cpu(() => sleep(steady * 1000));
    row(`CPU of all the browser's processes, ${steady} s on an empty page (the browser alone)`,
        `${empty.percent.toFixed(2)} % of a core`, "");
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}

for (const [how, compress, goal] of [
  ["gzipped", (data) => zlib.gzipSync(data, {level: 9}), 64],
  ["brotli", (data) => zlib.brotliCompressSync(data, {params: {[zlib.constants.BROTLI_PARAM_QUALITY]: 11}}), null],
]) {
  const [wasm, js] = ["vinhakierukka.wasm", "vinhakierukka.js"].map(
      (name) => compress(fs.readFileSync(path.join(site, name))).length / 1024);
  row(`.wasm plus .js, ${how}`, `${(wasm + js).toFixed(1)} KB (${wasm.toFixed(1)} + ${js.toFixed(1)})`,
      goal === null ? "" : `at most ${goal} KB`, goal === null ? undefined : wasm + js <= goal);
}

console.log("| Figure | Measured | Goal | Met |");
console.log("|---|---|---|---|");
for (const [measure, figure, goal, met] of rows) console.log(`| ${measure} | ${figure} | ${goal} | ${met} |`);
