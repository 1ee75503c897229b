// Scripts to watch: a file chosen with the Watch control or dropped on the page, or the address in ?watch=.
// Their bytes go to the program whole, which reads and checks them as the scripted runner does.
import {showMessage} from "./messages.js";
import {ask} from "./program.js";

export function watchBytes(name, bytes) {
  ask({kind: "watch", name, bytes});
}

function watchFile(file) {
  if (!file) return;
  file.arrayBuffer().then((buffer) => watchBytes(file.name, new Uint8Array(buffer)),
                          () => showMessage(`Tiedostoa ${file.name} ei voitu lukea.`));
}

const picker = document.getElementById("watch-file");
document.getElementById("watch").addEventListener("click", () => picker.click());
picker.addEventListener("change", () => {
  watchFile(picker.files[0]);
  picker.value = "";
});
document.addEventListener("dragover", (event) => {
  event.preventDefault();
  document.body.classList.add("dragging");
});
document.addEventListener("dragleave", () => document.body.classList.remove("dragging"));
document.addEventListener("drop", (event) => {
  event.preventDefault();
  document.body.classList.remove("dragging");
  watchFile(event.dataTransfer.files[0]);
});

// The script at `address` (of the page's own origin), watched at once; anything else, a message and play.
export function watchAddress(address) {
  let url;
  try {
    url = new URL(address, location.href);
  } catch {
    url = null;
  }
  if (!url || url.origin !== location.origin) {
    showMessage("Vain saman palvelimen nauhoituksia voi katsoa.");
    ask({kind: "play"}, true);
    return;
  }
  const last = url.pathname.split("/").pop() || "nauhoitus.vks";
  let name;
  try {
    name = decodeURIComponent(last);
  } catch {
    name = last;
  }
  fetch(url).then((response) => {
    if (!response.ok) throw new Error(response.statusText);
    return response.arrayBuffer();
  }).then((buffer) => watchBytes(name, new Uint8Array(buffer)), () => {
    showMessage(`Nauhoitusta ${name} ei voitu hakea.`);
    ask({kind: "play"}, true);
  });
}
