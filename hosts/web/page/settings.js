// The page's address parameters, read once: a fixed clock, its step, halts, and a script to watch at once.
const parameters = new URLSearchParams(location.search);

function clock() {
  const match = /^(\d\d):(\d\d):(\d\d)\.(\d\d)$/.exec(parameters.get("clock") || "");
  if (!match || +match[1] > 23 || +match[2] > 59 || +match[3] > 59) return -1;
  return ((+match[1] * 60 + +match[2]) * 60 + +match[3]) * 100 + +match[4];
}

const halts = (parameters.get("halt") || "").split(",").map((n) => parseInt(n, 10)).filter((n) => n > 0);

export const watchAddress = parameters.get("watch");
// A run as a link (link.js), which comes before ?watch=.
const linkAtStart = location.hash.startsWith("#watch=");

// The program's settings by name: "clock", "step", "watch", "halt0", "halt1", ...; 0 for none.
export function setting(name) {
  if (name === "clock") return clock();
  if (name === "step") return Math.max(0, Math.min(8639999, parseInt(parameters.get("step") || "0", 10) || 0));
  if (name === "watch") return linkAtStart || watchAddress !== null ? 1 : 0;
  const halt = /^halt(\d+)$/.exec(name);
  if (halt) return halts[+halt[1]] || 0;
  return 0;
}
