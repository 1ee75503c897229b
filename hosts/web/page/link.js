// A run as a link: "#watch=" and the base64url form (no padding) of the raw DEFLATE stream of the script's UTF-8
// text. Opening one watches it at once (offline too: the fragment never leaves the browser); the share control
// makes one of the session so far.
import {ScriptCounter} from "./limits.js";
import {showMessage} from "./messages.js";
import {download, recording, recordingName} from "./recording.js";
import {Refused, readCounted, watchBytes} from "./watching.js";

const marker = "#watch=";
const name = "link";  // a link's script in messages, as the scripted runner names it
// Longer links than this, common chat programs cut or refuse: the download is offered instead.
export const longestLink = 32000;

class Malformed extends Error {}

function base64url(bytes) {
  let binary = "";
  for (let i = 0; i < bytes.length; i += 0x8000) binary += String.fromCharCode(...bytes.subarray(i, i + 0x8000));
  return btoa(binary).replace(/\+/g, "-").replace(/\//g, "_").replace(/=+$/, "");
}

function fromBase64url(text) {
  if (!/^[A-Za-z0-9_-]*$/.test(text) || text.length % 4 === 1) {
    throw new Malformed(`${name}: the link is not base64url after #watch=`);
  }
  const binary = atob(text.replace(/-/g, "+").replace(/_/g, "/") + "==".slice(0, (4 - text.length % 4) % 4));
  const bytes = new Uint8Array(binary.length);
  for (let i = 0; i < binary.length; ++i) bytes[i] = binary.charCodeAt(i);
  return bytes;
}

// The link for the script `text`.
export async function linkOf(text) {
  const stream = new Blob([text]).stream().pipeThrough(new CompressionStream("deflate-raw"));
  const deflated = new Uint8Array(await new Response(stream).arrayBuffer());
  return `${location.origin}${location.pathname}${marker}${base64url(deflated)}`;
}

// The script's bytes in `fragment` (the address's part from "#watch="), inflated under the runner's limits:
// the inflating stops at the first limit passed.
export async function scriptOfLink(fragment) {
  const data = fragment.slice(marker.length).split("&")[0];
  const deflated = fromBase64url(data);
  if (typeof DecompressionStream === "undefined") throw new Malformed("Selain ei osaa purkaa linkin nauhoitusta.");
  const inflated = new Blob([deflated]).stream().pipeThrough(new DecompressionStream("deflate-raw"));
  try {
    return await readCounted(inflated, new ScriptCounter(name, "script"));
  } catch (error) {
    if (error instanceof Refused) throw error;
    throw new Malformed(`${name}: the link holds no whole raw DEFLATE stream`);
  }
}

// Watches the link in the address, if it holds one; anything wrong gives a message, and `otherwise` runs.
export function watchLink(otherwise) {
  if (!location.hash.startsWith(marker)) return false;
  scriptOfLink(location.hash).then((bytes) => watchBytes(name, bytes), (error) => {
    showMessage(error.message);
    otherwise();
  });
  return true;
}

// The share control: the session so far as a link, shared or copied, its length told; a link too long for
// chat programs offers the download instead.
async function share() {
  const text = recording();
  if (text === null) return;
  const link = await linkOf(text);
  window.vkLastLink = link;  // for the tests
  const length = link.length.toLocaleString("fi-FI");
  if (link.length > longestLink) {
    showMessage(`Linkistä tulisi ${length} merkkiä, liian pitkä viesteihin.`,
                {label: "Lataa nauhoitus tiedostona", run: () => download(recordingName(), text)});
    return;
  }
  if (navigator.share) {
    try {
      await navigator.share({title: "Vinhakierukka", url: link});
      showMessage(`Linkki jaettu (${length} merkkiä).`);
      return;
    } catch (error) {
      if (error.name === "AbortError") return;  // the player changed their mind
    }
  }
  try {
    await navigator.clipboard.writeText(link);
    showMessage(`Linkki kopioitu leikepöydälle (${length} merkkiä).`);
  } catch {
    showMessage(`Linkkiä ei voitu kopioida (${length} merkkiä):`, {label: "linkki", href: link});
  }
}

document.getElementById("share").addEventListener("click", () => {
  share().catch(() => showMessage("Linkkiä ei voitu tehdä."));
});

// A link opened in this tab while it is open (pasted into the address bar).
window.addEventListener("hashchange", () => watchLink(() => {}));
