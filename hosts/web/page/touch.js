// Touch play: a d-pad and buttons for the keys the screens use, and gestures on the picture (a swipe is an arrow,
// a tap Enter). Every one becomes the same keys as the keyboard's before the program sees them, so that a game
// played by touch records and replays exactly.
import {feed} from "./keys.js";
import {hold, release} from "./hold.js";
import {entryShown, focusEntry} from "./softkeys.js";
import {currentState, onStateChange} from "./state.js";

const stage = document.getElementById("stage");
const remembered = "vinhakierukka.vibration";

// A swipe's arrow comes once it has gone this far (CSS pixels) along its main axis; a touch that moved less
// than a tap's reach and lifted soon is a tap.
const swipeReach = 24;
const tapReach = 12;
const tapMs = 500;

// [key, accessible name, label]
const arrowButtons = [["Up", "Ylös", "▲"], ["Left", "Vasemmalle", "◀"], ["Right", "Oikealle", "▶"],
                      ["Down", "Alas", "▼"]];
const keyButtons = [["Enter", "Enter: valitse, jatka", "Enter"], ["Esc", "Esc: lopeta peli", "Esc"],
                    ["h", "H: hidasta seinää", "H"], ["p", "P: tauko", "P"], ["k", "K: kyllä, lopeta", "K"],
                    ["e", "E: ei, jatka peliä", "E"]];

let vibration = true;
try {
  vibration = localStorage.getItem(remembered) !== "0";
} catch {
  // no storage: on
}
const buzz = () => {
  if (vibration && navigator.vibrate) navigator.vibrate(12);
};

function group(id, name, buttons) {
  const element = document.createElement("div");
  element.id = id;
  element.className = "touch-only";
  element.setAttribute("role", "group");
  element.setAttribute("aria-label", name);
  for (const [key, label, text] of buttons) {
    const button = document.createElement("button");
    Object.assign(button, {type: "button", textContent: text});
    button.dataset.key = key;
    button.setAttribute("aria-label", label);
    element.append(button);
  }
  document.body.append(element);
  return element;
}

const pad = group("touch-pad", "Nuolet", arrowButtons);
const keys = group("touch-keys", "Näppäimet", keyButtons);
const vibrationButton = document.createElement("button");
Object.assign(vibrationButton, {type: "button", id: "vibration", textContent: "Värinä"});
vibrationButton.setAttribute("aria-pressed", String(vibration));
if (navigator.vibrate) keys.append(vibrationButton);
vibrationButton.addEventListener("click", () => {
  vibration = !vibration;
  vibrationButton.setAttribute("aria-pressed", String(vibration));
  try {
    localStorage.setItem(remembered, vibration ? "1" : "0");
  } catch {
    // holds for this visit
  }
});

// The quit prompt's K and E show once Esc has been pressed in play, until one of them answers it.
function press(key) {
  if (key === "Esc" && currentState() === "playing") keys.dataset.prompt = "";
  if (key === "k" || key === "e") delete keys.dataset.prompt;
}
onStateChange((state) => {
  if (state === "ended") delete keys.dataset.prompt;
});

// A press gives its key at once and holds it while the finger stays; a click from elsewhere (a screen reader, a
// keyboard on the button) gives it once.
for (const button of [...pad.children, ...keys.children]) {
  const key = button.dataset.key;
  if (!key) continue;
  let pressed = false;
  button.addEventListener("pointerdown", (event) => {
    event.preventDefault();
    pressed = true;
    button.setPointerCapture?.(event.pointerId);
    press(key);
    buzz();
    if (button.parentElement === pad) hold(button, key);
    else feed(key);
  });
  const lift = () => release(button);
  button.addEventListener("pointerup", lift);
  button.addEventListener("pointercancel", lift);
  button.addEventListener("lostpointercapture", lift);
  button.addEventListener("click", () => {
    if (pressed) {
      pressed = false;
      return;
    }
    press(key);
    feed(key);
  });
}

// Gestures on the picture. A swipe gives its arrow once; the next turn is measured from where the finger was when
// it last turned (the point moves on with the finger while it goes the same way), so that a turn can follow a
// turn without lifting it.
let gesture = null;
stage.addEventListener("pointerdown", (event) => {
  if (event.pointerType === "mouse" || gesture || event.target.closest("button")) return;
  event.preventDefault();
  stage.setPointerCapture?.(event.pointerId);
  gesture = {id: event.pointerId, startX: event.clientX, startY: event.clientY, x: event.clientX, y: event.clientY,
             arrow: "", swiped: false, far: false, at: event.timeStamp};
});
stage.addEventListener("pointermove", (event) => {
  if (!gesture || event.pointerId !== gesture.id) return;
  const {clientX: x, clientY: y} = event;
  if (Math.hypot(x - gesture.startX, y - gesture.startY) > tapReach) gesture.far = true;
  // Going on the way of the last arrow moves the point the next turn is measured from.
  if ((gesture.arrow === "Left" && x < gesture.x) || (gesture.arrow === "Right" && x > gesture.x)) gesture.x = x;
  if ((gesture.arrow === "Up" && y < gesture.y) || (gesture.arrow === "Down" && y > gesture.y)) gesture.y = y;
  const dx = x - gesture.x;
  const dy = y - gesture.y;
  if (Math.max(Math.abs(dx), Math.abs(dy)) < swipeReach) return;
  const arrow = Math.abs(dx) >= Math.abs(dy) ? (dx < 0 ? "Left" : "Right") : (dy < 0 ? "Up" : "Down");
  if (arrow === gesture.arrow) return;
  Object.assign(gesture, {arrow, x, y, swiped: true});
  buzz();
  feed(arrow);
});
const endGesture = (event) => {
  if (!gesture || event.pointerId !== gesture.id) return;
  const tap = event.type === "pointerup" && !gesture.swiped && !gesture.far && event.timeStamp - gesture.at < tapMs;
  gesture = null;
  if (!tap) return;
  // While the program reads a line, a tap raises the soft keyboard instead; on a watched script it pauses.
  if (entryShown()) {
    focusEntry();
    return;
  }
  buzz();
  feed(["watching", "paused"].includes(currentState()) ? "Space" : "Enter");
};
stage.addEventListener("pointerup", endGesture);
stage.addEventListener("pointercancel", endGesture);
// No long-press menu on the picture or the controls.
for (const element of [stage, pad, keys]) element.addEventListener("contextmenu", (event) => event.preventDefault());
