// Scripts to watch: a file chosen with the Watch control or dropped on the page, or the address in ?watch=.
// Their bytes go to the program whole, which reads and checks them as the scripted runner does; the runner's
// limits stop a script as it arrives, before the program holds any of it.
import {ScriptCounter, sizeLimit, tooLarge} from "./limits.js";
import {showMessage} from "./messages.js";
import {ask} from "./program.js";

// How long a script from an address may take to arrive, whole.
export const fetchSeconds = window.vkFetchSeconds || 20;  // a test may set a shorter time before the page loads

// A script that cannot be watched, with the message that says why.
export class Refused extends Error {}

export function watchBytes(name, bytes) {
  ask({kind: "watch", name, bytes});
}

// The bytes of `stream`, counted under the runner's limits as they come (by `counter`, a ScriptCounter); throws
// Refused past one of them.
export async function readCounted(stream, counter) {
  const chunks = [];
  const reader = stream.getReader();
  for (;;) {
    const {done, value} = await reader.read();
    if (done) break;
    const problem = counter.add(value);
    if (problem) {
      reader.cancel().catch(() => {});
      throw new Refused(problem);
    }
    chunks.push(value);
  }
  const bytes = new Uint8Array(counter.size);
  let at = 0;
  for (const chunk of chunks) {
    bytes.set(chunk, at);
    at += chunk.length;
  }
  return bytes;
}

// Watches what `bytes()` brings; a refusal or a failure gives `failure` (or the refusal's own message), and
// then `otherwise` (play, when the page was started to watch).
function watchWhenRead(name, bytes, failure, otherwise = () => {}) {
  bytes().then((read) => watchBytes(name, read), (error) => {
    showMessage(error instanceof Refused ? error.message : failure(error));
    otherwise();
  });
}

function watchFile(file) {
  if (!file) return;
  watchWhenRead(file.name, async () => {
    if (file.size > sizeLimit) throw new Refused(tooLarge(file.name));
    return readCounted(file.stream(), new ScriptCounter(file.name));
  }, () => `Tiedostoa ${file.name} ei voitu lukea.`);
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

// The name a script's address shows: its last part, decoded where it can be.
function nameOf(url) {
  const last = url.pathname.split("/").pop() || "nauhoitus.vks";
  try {
    return decodeURIComponent(last);
  } catch {
    return last;
  }
}

// The script at `address`, watched at once if it is of the page's own origin and arrives whole in time under
// the limits; anything else gives a message and the game plays.
export function watchAddress(address) {
  const play = () => ask({kind: "play"}, true);
  let url = null;
  try {
    url = new URL(address, location.href);
  } catch {
    // said below
  }
  if (!url || url.origin !== location.origin) {
    showMessage(url ? "Vain saman palvelimen nauhoituksia voi katsoa." : "Nauhoituksen osoite ei kelpaa.");
    play();
    return;
  }
  const name = nameOf(url);
  const abort = new AbortController();
  const timer = setTimeout(() => abort.abort(), fetchSeconds * 1000);
  watchWhenRead(name, async () => {
    try {
      const response = await fetch(url, {signal: abort.signal, credentials: "same-origin"});
      if (new URL(response.url).origin !== location.origin) {
        throw new Refused("Vain saman palvelimen nauhoituksia voi katsoa.");
      }
      if (!response.ok) throw new Error(response.statusText);
      const length = Number(response.headers.get("Content-Length"));
      if (length > sizeLimit) {
        abort.abort();
        throw new Refused(tooLarge(name));
      }
      return await readCounted(response.body, new ScriptCounter(name));
    } finally {
      clearTimeout(timer);
    }
  }, () => abort.signal.aborted ? `Nauhoitusta ${name} ei saatu ${fetchSeconds} sekunnissa.`
                                : `Nauhoitusta ${name} ei voitu hakea.`, play);
}
