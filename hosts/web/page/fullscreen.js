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
