// Fullscreen for the stage (the picture and what lies over it), or in touch play the whole page, where the browser
// allows it.
import {touchPlay} from "./layout.js";
import {showMessage} from "./messages.js";

const stage = document.getElementById("stage");

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (stage.requestFullscreen) {
    // In touch play the whole page goes, so that its controls come along.
    const element = touchPlay() ? document.documentElement : stage;
    element.requestFullscreen().catch(() => showMessage("Selain ei salli koko näyttöä."));
  }
}

document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
// The way out inside the fullscreen element, shown only there.
document.getElementById("leave-fullscreen").addEventListener("click", () => {
  if (document.fullscreenElement) document.exitFullscreen().catch(() => {});
});

// Esc in fullscreen is the game's where the browser lets the page lock it (a long press still leaves); elsewhere
// the first Esc leaves fullscreen, and the help says so.
const keyboard = navigator.keyboard && navigator.keyboard.lock ? navigator.keyboard : null;
const escLeaves = (leaves) => document.body.classList.toggle("esc-leaves-fullscreen", leaves);
escLeaves(!keyboard);
document.addEventListener("fullscreenchange", () => {
  if (!keyboard) return;
  if (document.fullscreenElement) {
    keyboard.lock(["Escape"]).catch(() => escLeaves(true));
  } else {
    keyboard.unlock();
  }
});
