// Fullscreen for the stage (the picture and what lies over it), where the browser allows it.
import {showMessage} from "./messages.js";

const stage = document.getElementById("stage");

export function toggleFullscreen() {
  if (document.fullscreenElement) {
    document.exitFullscreen().catch(() => {});
  } else if (stage.requestFullscreen) {
    stage.requestFullscreen().catch(() => showMessage("Selain ei salli koko näyttöä."));
  }
}

document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
