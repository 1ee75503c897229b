// The phone layout's pictures in docs/: the page in headless Chromium on a phone (390x844 CSS pixels at device
// pixel ratio 2), upright and across, a little into the first level with a fixed clock.
//
//   VK_SITE=build-web/site VK_PROGRAM=none node tests/web/shots.js docs
import path from "node:path";

import {launch, open, serve, waitForState} from "./harness.js";

const folder = process.argv[2] || ".";
const phone = {deviceScaleFactor: 2, isMobile: true, hasTouch: true};
const browser = await launch();
const server = await serve();
try {
  for (const [name, viewport] of [["phone-portrait.png", {width: 390, height: 844, ...phone}],
                                  ["phone-landscape.png", {width: 844, height: 390, isLandscape: true, ...phone}]]) {
    const page = await open(browser, server, {clock: "12:00:00.00", step: "3", halt: "40"}, null, viewport);
    await waitForState(page, "waiting");
    const box = await (await page.$("#stage")).boundingBox();
    for (let i = 0; i < 2; ++i) {  // Pelaa, then past the level start
      await page.touchscreen.tap(box.x + box.width / 2, box.y + box.height / 2);
      await waitForState(page, ["playing", "waiting"]);
    }
    await waitForState(page, "playing");
    await waitForState(page, "waiting");  // the halt after 40 ticks
    await page.screenshot({path: path.join(folder, name)});
    await page.close();
  }
} finally {
  await browser.close();
  await server.close();
}
