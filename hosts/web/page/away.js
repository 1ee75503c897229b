// Away means held: while the page is hidden or lacks the focus, play (and a watched script) stands before its
// next tick, as the window's does; the title and the message line say so, and coming back goes on at once.
import {restoreMessage, showMessage} from "./messages.js";
import {wake} from "./program.js";

const title = document.title;
const note = "odottaa, kunnes sivu on taas esillä";
// The focus as the window's events tell it; a page starts with it (a new tab in front has it).
let focused = true;

export function away() {
  return document.hidden || !focused;
}

export function showHeld(held) {
  document.title = held ? `${title} – ${note}` : title;
  if (held) {
    showMessage(`Peli ${note}.`, null, true);
  } else {
    restoreMessage();
  }
}

const changed = () => {
  if (!away()) wake();
};
window.addEventListener("blur", () => {
  focused = false;
});
window.addEventListener("focus", () => {
  focused = true;
  changed();
});
document.addEventListener("visibilitychange", changed);
