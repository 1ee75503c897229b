// The keyboard: the keys that the game uses are the game's and never scroll or leave the page; the browser
// keeps its shortcuts (with Ctrl, Alt or Meta) and its function keys. Alt+Enter is fullscreen.
import {toggleFullscreen} from "./fullscreen.js";
import {feed} from "./keys.js";
import {focusPicture} from "./picture.js";

// Keys without a character, by the browser's name for them: the names of the script format.
const namedKeys = {
  ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", Enter: "Enter", Escape: "Esc",
  " ": "Space", Tab: "Tab", Backspace: "Backspace", Delete: "Delete", Insert: "Insert", Home: "Home", End: "End",
};

window.addEventListener("keydown", (event) => {
  if (event.isComposing) return;
  if (event.altKey && event.key === "Enter") {
    event.preventDefault();
    if (!event.repeat) toggleFullscreen();
    return;
  }
  const altGraph = event.getModifierState && event.getModifierState("AltGraph");
  if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return;
  let key = namedKeys[event.key];
  if (!key && [...event.key].length === 1) key = event.key;
  if (!key) return;
  event.preventDefault();
  feed(key);
}, true);

// The picture keeps the keyboard focus: on load, and after a click anywhere on the page.
document.addEventListener("pointerup", () => setTimeout(focusPicture, 0));
window.addEventListener("focus", focusPicture);
