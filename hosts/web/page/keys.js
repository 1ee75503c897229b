// The one queue of keys for the program, fed by every source of input: a key name of the script format ("Up",
// "Enter", "Esc") or one typed character. The program takes them at its next look, oldest first.
import {currentState, setState} from "./state.js";

const queue = [];
let wake = () => {};

// Gives the program `key`; false when it takes none (its session has ended).
export function feed(key) {
  if (currentState() === "ended") return false;
  queue.push(key);
  // A key is waiting: the program is no longer waiting for one.
  if (currentState() === "waiting") setState("playing");
  wake();
  return true;
}

export function takeKey() {
  return queue.length ? queue.shift() : null;
}

// `waker` ends the program's current sleep, so that it sees a fed key at once.
export function setWaker(waker) {
  wake = waker;
}
