// The line of messages under the controls, and the panel at a session's end.
const message = document.getElementById("message");
const ended = document.getElementById("ended");

export function showMessage(text) {
  message.textContent = text;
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
