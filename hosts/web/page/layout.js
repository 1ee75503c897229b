// Where the picture goes and what surrounds it: touch play (a coarse primary pointer, or from the page's first
// touch, until a key or a gamepad), the controls beside the picture or below it (whichever leaves the larger
// picture), and the player's choice of whole-number scales only, which the page remembers.
import {wantFrame} from "./picture.js";

const body = document.body;
const wholeScaleBox = document.getElementById("whole-scale");
const remembered = "vinhakierukka.wholeScale";
const listeners = [];

// The room the controls take, in CSS pixels: beside the picture (in touch play a column on each side, or on a
// screen tall enough all in one column), or below it (the d-pad and the buttons in touch play, one row of
// buttons otherwise).
const room = {touch: {beside: 344, column: 180, columnHeight: 600, below: 320}, keys: {column: 230, below: 64}};

export function touchPlay() {
  return body.classList.contains("touch");
}

// Touch play on (a touch) or off (a key, a gamepad); `listener(on)` hears of each change.
export function setTouchPlay(on) {
  if (on === touchPlay()) return;
  body.classList.toggle("touch", on);
  arrange();
  for (const listener of listeners) listener(on);
}

export function onTouchPlay(listener) {
  listeners.push(listener);
}

export function wholeScale() {
  return wholeScaleBox.checked;
}

// The arrangement that leaves the tallest picture: "below", "beside" (on both sides) or "column" (on the right).
function arrange() {
  const {beside, column, columnHeight, below} = room[touchPlay() ? "touch" : "keys"];
  const width = innerWidth;
  const height = innerHeight;
  const pictureHeight = (across, down) => Math.min(down, (across * 3) / 4);
  const choices = [["below", pictureHeight(width, height - below)]];
  if (beside) choices.push(["beside", pictureHeight(width - beside, height)]);
  if (!columnHeight || height >= columnHeight) choices.push(["column", pictureHeight(width - column, height)]);
  body.dataset.arrangement = choices.reduce((best, choice) => (choice[1] > best[1] ? choice : best))[0];
}

try {
  wholeScaleBox.checked = localStorage.getItem(remembered) === "1";
} catch {
  // no storage (a private window that refuses it): the default
}
wholeScaleBox.addEventListener("change", () => {
  try {
    localStorage.setItem(remembered, wholeScaleBox.checked ? "1" : "0");
  } catch {
    // the choice holds for this visit
  }
  wantFrame();
});

// A key from a keyboard (not a soft keyboard's unnamed one, nor one typed into the speed entry) ends touch play.
window.addEventListener("keydown", (event) => {
  if (event.key !== "Unidentified" && !event.isComposing && !event.target.closest?.("#entry")) setTouchPlay(false);
}, true);
document.addEventListener("pointerdown", (event) => {
  if (event.pointerType === "touch") setTouchPlay(true);
}, true);
window.addEventListener("resize", arrange);
// A phone held upright plays better across: in fullscreen the page asks for it, and takes a refusal quietly.
document.addEventListener("fullscreenchange", () => {
  if (!document.fullscreenElement || !touchPlay()) return;
  try {
    screen.orientation.lock("landscape").catch(() => {});
  } catch {
    // no orientation lock here
  }
});

body.classList.toggle("touch", matchMedia("(pointer: coarse)").matches);
arrange();
