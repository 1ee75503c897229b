// The soft keyboard for the speed entry: while the program reads a line in touch play, a real text input is shown,
// and what is typed into it reaches the program as the keys it types. The input keeps nothing: the line the
// program draws is what the player sees. A soft keyboard's keys often come as "Unidentified" key events with the
// text in `input` events, which is why the text is taken from these.
import {feed} from "./keys.js";
import {onTouchPlay, touchPlay} from "./layout.js";
import {focusPicture} from "./picture.js";

const form = document.createElement("form");
form.id = "entry";
form.hidden = true;
const input = document.createElement("input");
Object.assign(input, {type: "text", inputMode: "decimal", enterKeyHint: "done", autocomplete: "off",
                      spellcheck: false, placeholder: "Kirjoita tähän"});
input.setAttribute("aria-label", "Kirjoita nopeus");
input.setAttribute("autocorrect", "off");
input.setAttribute("autocapitalize", "off");
form.append(input);
document.body.append(form);

let lineWaiting = false;

const type = (text) => {
  for (const character of text) feed(character);
  input.value = "";
};
// A keyboard that composes (suggestions over the typed word) gives the text once it is done.
input.addEventListener("compositionend", (event) => type(event.data || ""));
input.addEventListener("input", (event) => {
  if (event.isComposing) return;
  if (event.inputType === "deleteContentBackward") feed("Backspace");
  else if (event.inputType === "deleteContentForward") feed("Delete");
  else if (event.inputType !== "insertCompositionText") type(event.data || "");
  input.value = "";
});
// The done key: a keyboard that names it as Enter gives the program Enter as a key; one that does not submits.
form.addEventListener("submit", (event) => {
  event.preventDefault();
  feed("Enter");
});

function update() {
  const shown = lineWaiting && touchPlay();
  if (form.hidden === !shown) return;
  form.hidden = !shown;
  if (!shown && document.activeElement === input) {
    input.blur();
    focusPicture();
  }
}

// The program reads a line and waits for its next key, or it no longer does.
export function showLineEntry(waiting) {
  lineWaiting = waiting;
  update();
}

export function entryShown() {
  return !form.hidden;
}

// Raises the soft keyboard: called from within the player's touch, which a browser asks for.
export function focusEntry() {
  input.focus({preventScroll: true});
}

onTouchPlay(update);
