// Gamepads, through the browser's Gamepad API, mapped as the window maps them: the d-pad and the left stick are
// the arrows; A Enter, B Esc, Start P, X H, Y K, Back E, any other button a blank (for "press a key"). A held
// direction repeats in the menus. The pads are read at each animation frame only while one is connected.
import {feed} from "./keys.js";
import {hold, release} from "./hold.js";
import {setTouchPlay} from "./layout.js";

// The standard mapping's button numbers.
const buttonKeys = {0: "Enter", 1: "Esc", 2: "h", 3: "k", 8: "e", 9: "p", 12: "Up", 13: "Down", 14: "Left", 15: "Right"};
const arrows = new Set(["Up", "Down", "Left", "Right"]);
// Of the stick's full throw: past this it points; back within the lower one it is at rest again.
const stickPoints = 16000 / 32767;
const stickRests = 8000 / 32767;

const pads = new Map();  // pad index -> {pressed: [bool], arrow: ""}
let polling = false;

// The arrow the stick at (x, y) gives, `held` the one it gave before: "" at rest.
function stickArrow(x, y, held) {
  const reach = Math.max(Math.abs(x), Math.abs(y));
  if (reach <= stickRests) return "";
  // Between the thresholds, and on a diagonal while the held arrow's side is still pushed, nothing changes.
  const heldPush = {Left: -x, Right: x, Up: -y, Down: y}[held] || 0;
  if (reach <= stickPoints || heldPush > stickPoints) return held;
  if (Math.abs(x) >= Math.abs(y)) return x < 0 ? "Left" : "Right";
  return y < 0 ? "Up" : "Down";
}

function read(pad) {
  const known = pads.get(pad.index) || {pressed: [], arrow: ""};
  pads.set(pad.index, known);
  pad.buttons.forEach((button, number) => {
    const pressed = button.pressed;
    if (pressed === !!known.pressed[number]) return;
    known.pressed[number] = pressed;
    const key = buttonKeys[number] || " ";
    const holder = `pad${pad.index}:${number}`;
    if (!pressed) release(holder);
    else if (arrows.has(key)) hold(holder, key);
    else feed(key);
  });
  const arrow = stickArrow(pad.axes[0] || 0, pad.axes[1] || 0, known.arrow);
  if (arrow !== known.arrow) {
    known.arrow = arrow;
    if (arrow) hold(`pad${pad.index}:stick`, arrow);
    else release(`pad${pad.index}:stick`);
  }
}

function poll() {
  const connected = [...navigator.getGamepads()].filter((pad) => pad && pad.connected);
  for (const pad of connected) read(pad);
  for (const index of pads.keys()) {
    if (connected.some((pad) => pad.index === index)) continue;
    const gone = pads.get(index);
    gone.pressed.forEach((_, number) => release(`pad${index}:${number}`));
    release(`pad${index}:stick`);
    pads.delete(index);
  }
  polling = connected.length > 0;
  if (polling) requestAnimationFrame(poll);
}

function startPolling() {
  setTouchPlay(false);
  if (polling) return;
  polling = true;
  requestAnimationFrame(poll);
}

if (navigator.getGamepads) {
  window.addEventListener("gamepadconnected", startPolling);
  if ([...navigator.getGamepads()].some((pad) => pad && pad.connected)) startPolling();
}
