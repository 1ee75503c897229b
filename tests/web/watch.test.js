// Scripts from strangers on the page: hostile addresses, responses that never end or pass the runner's limits,
// and scripts the runner refuses give a message that stays, and the game plays; what the page watches is the
// script the runner runs, byte for byte.
import assert from "node:assert/strict";
import fs from "node:fs";
import path from "node:path";
import {after, before, describe, test} from "node:test";

import {difference, launch, open, picture, runnerPicture, runnerVerdict, serve, press, temporaryFolder,
        waitForState} from "./harness.js";

let browser;
let server;
let elsewhere;
const scripts = temporaryFolder("scripts");
const MiB = 1 << 20;

// Writes `chunk()` until the page hangs up, never saying the length.
const endless = (first, chunk) => (request, response) => {
  response.writeHead(200, {"Content-Type": "text/plain"});
  response.write(first);
  const more = () => {
    if (!response.destroyed && response.write(chunk())) setImmediate(more);
  };
  response.on("drain", more);
  more();
};
const routes = {
  "/declared-large.vks": (request, response) => {
    response.writeHead(200, {"Content-Type": "text/plain", "Content-Length": String(17 * MiB)});
    response.write("idle\n");  // and never the rest
  },
  "/endless.vks": endless("idle\n", () => `#${"x".repeat(1000)}\n`.repeat(64)),
  "/long-line.vks": endless("idle\npress ", () => "x".repeat(65536)),
  "/many-commands.vks": endless("", () => "idle\n".repeat(100000)),
  "/never.vks": (request, response) => response.writeHead(200, {"Content-Type": "text/plain"}),
  "/redirect.vks": (request, response) => {
    response.writeHead(302, {Location: `${elsewhere.url}x.vks`});
    response.end();
  },
};

before(async () => {
  browser = await launch();
  server = await serve(scripts, routes);
  elsewhere = await serve(scripts);
});
after(async () => {
  await browser?.close();
  await server?.close();
  await elsewhere?.close();
});

async function message(page) {
  return page.$eval("#message", (element) => element.textContent);
}

// The menu is up and answers keys: the game plays.
async function assertPlays(page) {
  await waitForState(page, "waiting");
  assert.equal(difference(await picture(page), runnerPicture("idle")), null);
  await press(page, "Down");
  await waitForState(page, "waiting");
  assert.equal(difference(await picture(page), runnerPicture("press Down\nidle")), null);
}

describe("a ?watch= address that cannot be watched gives a message that stays, and the game plays", () => {
  const cases = [
    ["an undecodable name", "/%25ff.vks", /Nauhoitusta %ff\.vks ei voitu hakea/],
    ["an address that is no address", "http://%5B", /osoite ei kelpaa/],
    ["a javascript: address", "javascript:alert(1)", /Vain saman palvelimen/],
    ["a data: address", "data:text/plain,idle", /Vain saman palvelimen/],
    ["another origin", () => `${elsewhere.url}x.vks`, /Vain saman palvelimen/],
    ["a redirect to another origin", "redirect.vks", /Vain saman palvelimen|ei voitu hakea/],
    ["a missing file", "extra/missing.vks", /Nauhoitusta missing\.vks ei voitu hakea/],
    ["a length past 16 MiB", "declared-large.vks", /^declared-large\.vks: the script file is larger than 16 MiB/],
    ["an endless response", "endless.vks", /^endless\.vks: the script file is larger than 16 MiB/],
    ["an endless line", "long-line.vks", /^long-line\.vks:2: the line is longer than 1 MiB/],
    ["more than 2,000,000 commands", "many-commands.vks",
     /^many-commands\.vks:2000001: the script has more than 2000000 commands/],
    ["a response that never ends", "never.vks", /Nauhoitusta never\.vks ei saatu 1 sekunnissa/],
  ];
  for (const [name, address, expected] of cases) {
    test(name, async () => {
      const page = await open(browser, server, {watch: typeof address === "function" ? address() : address},
                              () => { window.vkFetchSeconds = 1; });
      await page.waitForFunction(() => document.getElementById("message").textContent !== "", {timeout: 20000});
      await assertPlays(page);
      assert.match(await message(page), expected);
      assert.deepEqual(page.errors, []);
      await page.close();
    });
  }
});

test("the page's policy lets nothing in from another origin, and the page itself breaks none of it", async () => {
  const page = await open(browser, server, {}, () => {
    window.violations = [];
    document.addEventListener("securitypolicyviolation", (event) => window.violations.push(event.effectiveDirective));
  });
  await waitForState(page, "waiting");
  await press(page, "Enter");
  await waitForState(page, "waiting");
  assert.deepEqual(await page.evaluate(() => window.violations), []);
  const reached = await page.evaluate((other) => fetch(other).then(() => true, () => false), elsewhere.url);
  assert.equal(reached, false);
  const ran = await page.evaluate(() => {
    window.inlineRan = false;
    const script = document.createElement("script");
    script.textContent = "window.inlineRan = true";
    document.body.appendChild(script);
    return window.inlineRan;
  });
  assert.equal(ran, false);
  assert.deepEqual(await page.evaluate(() => window.violations.sort()), ["connect-src", "script-src-elem"]);
  await page.close();
});

describe("the page watches the runner's script byte for byte", () => {
  // Refused by the runner: the page shows its very message, and the game plays.
  const refused = [
    ["a NUL byte in a command", Buffer.from("idle\0\npress Enter\n")],
    ["a byte that is not UTF-8", Buffer.from([...Buffer.from("idle\npress \""), 0xff, ...Buffer.from("\"\n")])],
  ];
  for (const [name, bytes] of refused) {
    test(`${name}: the runner's message`, async () => {
      const verdict = runnerVerdict("refused.vks", bytes);
      assert.equal(verdict.status, 2);
      fs.writeFileSync(path.join(scripts, "refused.vks"), bytes);
      const page = await open(browser, server, {watch: "extra/refused.vks"});
      await page.waitForFunction(() => document.getElementById("message").textContent !== "", {timeout: 20000});
      assert.equal(await message(page), verdict.message);
      await assertPlays(page);
      await page.close();
    });
  }

  test("a NUL byte in a comment: the script goes on past it, to the runner's last picture", async () => {
    const script = "press Enter\nidle # \0 a comment\npress Space\nticks 12\npress Down\nticks 8\n";
    assert.equal(runnerVerdict("nul.vks", script).status, 0);
    fs.writeFileSync(path.join(scripts, "nul.vks"), script);
    const page = await open(browser, server, {watch: "extra/nul.vks"});
    await waitForState(page, "ended");
    assert.match(await page.$eval("#ended-text", (element) => element.textContent), /katsottu loppuun/);
    assert.equal(difference(await picture(page), runnerPicture(script)), null);
    await page.close();
  });
});

test("a script whose first command comes before the program runs ends cleanly with Esc", async () => {
  fs.writeFileSync(path.join(scripts, "early.vks"), "wait 5\n");
  const page = await open(browser, server, {watch: "extra/early.vks"});
  await waitForState(page, "watching");
  await press(page, "Esc");
  await waitForState(page, "ended");
  assert.equal(await page.$eval("#ended", (element) => !element.hidden), true);
  assert.deepEqual(page.errors, []);
  await page.close();
});
