// Keys held on the screen or on a gamepad: a press gives the key at once, and while it is held it comes again
// in the menus (while the program waits for a key) as a held keyboard key does; in play it comes once.
import {feed} from "./keys.js";
import {currentState} from "./state.js";

const firstRepeatMs = 500;
const repeatMs = 50;
const holds = new Map();  // what holds a key (a button, a pad's direction) -> its timer

export function hold(holder, key) {
  release(holder);
  feed(key);
  const again = () => {
    if (currentState() === "waiting") feed(key);
    holds.set(holder, setTimeout(again, repeatMs));
  };
  holds.set(holder, setTimeout(again, firstRepeatMs));
}

export function release(holder) {
  clearTimeout(holds.get(holder));
  holds.delete(holder);
}
