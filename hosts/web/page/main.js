// The page's script: puts together the keys, the picture, the controls and the program (vinhakierukka.js), whose
// calls reach the object `vkPage`.
import "./fullscreen.js";
import "./gamepad.js";
import "./keyboard.js";
import {away, showHeld} from "./away.js";
import {watchLink} from "./link.js";
import "./recording.js";
import "./touch.js";
import {setEndShown, showEnd, showMessage} from "./messages.js";
import {focusPicture, showRows, timings, wantFrame} from "./picture.js";
import {ask, load} from "./program.js";
import {setting, watchAddress} from "./settings.js";
import {showLineEntry} from "./softkeys.js";
import {onStateChange, setState} from "./state.js";
import {watchAddress as watchAt} from "./watching.js";

const vkPage = {
  setState,
  setting,
  wantFrame,
  showRows,
  showEnd,
  showMessage,
  showLineEntry,
  away,
  showHeld,
  tickTimes: null,  // an array to fill with the end of each tick's delay, for the benchmarks
  tickEnded() {
    if (vkPage.tickTimes) vkPage.tickTimes.push(performance.now());
  },
  get firstFrameAt() {
    return timings.firstFrameAt;
  },
  frameCosts: timings.frameCosts,
};
window.vkPage = vkPage;

onStateChange((state) => setEndShown(state === "ended"));
document.getElementById("again").addEventListener("click", () => ask({kind: "play"}));

load();
// A link's script, or the address's, is watched at once; if it cannot be, the game plays.
if (!watchLink(() => ask({kind: "play"}, true)) && watchAddress !== null) watchAt(watchAddress);
if ("serviceWorker" in navigator && location.protocol !== "file:") {
  navigator.serviceWorker.register("sw.js").catch(() => {});
}
focusPicture();
