// The line of messages under the controls, and the panel at a session's end.
const message = document.getElementById("message");
const ended = document.getElementById("ended");

// `action`, if given, follows the text: {label, run} a button, or {label, href} a link.
export function showMessage(text, action = null) {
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
  message.textContent = "";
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
