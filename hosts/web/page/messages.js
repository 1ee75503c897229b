// The line of messages under the controls, and the panel at a session's end.
const message = document.getElementById("message");
const ended = document.getElementById("ended");

let kept = null;  // the message a passing one (a hold's) stands in front of

// `action`, if given, follows the text: {label, run} a button, or {label, href} a link. A `passing` message
// stands in front of the one shown until restoreMessage.
export function showMessage(text, action = null, passing = false) {
  if (passing && kept === null) kept = [...message.childNodes];
  if (!passing) kept = null;
  message.textContent = text;
  if (!action) return;
  const control = document.createElement(action.href ? "a" : "button");
  control.textContent = action.label;
  if (action.href) {
    control.href = action.href;
  } else {
    control.type = "button";
    control.addEventListener("click", action.run);
  }
  message.append(" ", control);
}

export function clearMessage() {
  kept = null;
  message.textContent = "";
}

export function restoreMessage() {
  if (kept === null) return;
  message.replaceChildren(...kept);
  kept = null;
}

export function showEnd(watched, text) {
  document.getElementById("ended-text").textContent =
      (watched ? "Nauhoitus on katsottu loppuun." : "Ohjelma on päättynyt.") + (text ? ` ${text}` : "");
}

export function setEndShown(shown) {
  ended.hidden = !shown;
}

// A fault inside the program: only a new load starts it again.
export function showFault(what) {
  showEnd(false, `Ohjelma pysähtyi virheeseen (${what}). Lataa sivu uudelleen.`);
  document.getElementById("again").hidden = true;
}
