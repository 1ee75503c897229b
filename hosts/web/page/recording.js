// The session so far as a .vks script, as --record writes it: downloaded with the Record control.
import {recordingText} from "./program.js";

export function download(name, text) {
  const link = document.createElement("a");
  link.href = URL.createObjectURL(new Blob([text], {type: "text/plain"}));
  link.download = name;
  document.body.appendChild(link);
  link.click();
  link.remove();
  setTimeout(() => URL.revokeObjectURL(link.href), 10000);
}

// The recording's text, or null before the program has started.
export function recording() {
  return recordingText();
}

export function recordingName() {
  const stamp = new Date().toISOString().slice(0, 19).replace(/[-:]/g, "").replace("T", "-");
  return `vinhakierukka-${stamp}.vks`;
}

// Test hook: the session so far, as the Record control downloads it ("" before the program has started).
window.vkRecording = () => recording() ?? "";

document.getElementById("record").addEventListener("click", () => {
  const text = recording();
  if (text !== null) download(recordingName(), text);
});
