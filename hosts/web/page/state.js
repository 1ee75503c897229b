// What the program is doing, as the page shows it (body[data-state]) and its tests read it (window.vkState).
export const states = ["waiting", "playing", "watching", "paused", "ended"];

const listeners = [];

export function currentState() {
  return window.vkState;
}

// `state`: a name of `states`, or its index (as the program gives it).
export function setState(state) {
  const name = typeof state === "number" ? states[state] : state;
  if (name === window.vkState) return;
  window.vkState = name;
  document.body.dataset.state = name;
  for (const listener of listeners) listener(name);
}

export function onStateChange(listener) {
  listeners.push(listener);
}

window.vkState = "playing";
