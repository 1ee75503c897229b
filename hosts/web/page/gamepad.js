// Gamepads, through the browser's Gamepad API, mapped as the window maps them: the d-pad and the left stick are
// the arrows; A Enter, B Esc, Start P, X H, Y K, Back E, any other button a blank (for "press a key"). A held
// direction repeats in the menus. The pads are read at each animation frame only while one is connected.
//
// A browser that is told of pads (Chromium) polls them at every frame while the page listens, which costs more
// than the whole page idle in the menu. So the page listens only while a player is around: for a while after it
// opens, comes to the front or gets the focus, after any key, click or touch, and while a game runs or a script
// is watched. A pad is found when one of its buttons is pressed then; from then on this device's page listens
// all the while, since its player uses a pad.
import {feed} from "./keys.js";
import {hold, release} from "./hold.js";
import {away} from "./away.js";
import {setTouchPlay} from "./layout.js";
import {onStateChange} from "./state.js";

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

// How long the page listens after the player was last seen (a test may set a shorter time before the page
// loads), and where it remembers that a pad was used here.
const lookSeconds = window.vkPadSeconds || 15;
const rememberedPad = "vinhakierukka.gamepad";
let padUsed = false;
let listening = false;
let running = false;  // a game or a watched script: the program goes on by itself
let lookUntil = 0;
let lookTimer = 0;

function found() {
  if (!padUsed) {
    padUsed = true;
    try {
      localStorage.setItem(rememberedPad, "1");
    } catch {
      // no storage: remembered for this visit
    }
  }
  startPolling();
}

// Removing the last listener is what makes the browser stop polling, also after a call of getGamepads().
function listen(on) {
  if (on === listening) return;
  listening = on;
  if (on) window.addEventListener("gamepadconnected", found);
  else window.removeEventListener("gamepadconnected", found);
}

function lookEnds() {
  lookTimer = 0;
  const left = lookUntil - performance.now();
  if (left > 0) lookTimer = setTimeout(lookEnds, left);
  else if (running && !away()) lookTimer = setTimeout(lookEnds, lookSeconds * 1000);  // still in play
  else if (!padUsed && !polling) listen(false);
}

// The player is around: listen for the next while.
function lookAround() {
  lookUntil = performance.now() + lookSeconds * 1000;
  listen(true);
  if (!lookTimer) lookTimer = setTimeout(lookEnds, lookSeconds * 1000);
}

if (navigator.getGamepads) {
  try {
    padUsed = localStorage.getItem(rememberedPad) === "1";
  } catch {
    // no storage: a pad is found as on a first visit
  }
  lookAround();
  for (const type of ["keydown", "pointerdown", "pointermove"]) {
    window.addEventListener(type, lookAround, {capture: true, passive: true});
  }
  window.addEventListener("focus", lookAround);
  document.addEventListener("visibilitychange", () => {
    if (!document.hidden) lookAround();
  });
  // A game or a watched script keeps the page listening; after it, the player had a while as after a key. (The
  // program's own wake in the menu, once a minute, is no player.)
  onStateChange((state) => {
    const wasRunning = running;
    running = state === "playing" || state === "watching";
    if (wasRunning && !running && listening) lookUntil = performance.now() + lookSeconds * 1000;
  });
  if ([...navigator.getGamepads()].some((pad) => pad && pad.connected)) found();
}
