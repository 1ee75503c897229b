// The program (vinhakierukka.js and its .wasm) and the page's side of its calls: its sleeps and what wakes them,
// the requests of the controls, and its memory.
import {setWaker, takeKey} from "./keys.js";
import {clearMessage, showFault} from "./messages.js";
import {setState} from "./state.js";

let waker = null;  // ends the program's current sleep
let pending = null;  // a request of the controls: {kind: "play"} or {kind: "watch", name, bytes}
let heap = null;  // the program's memory, as bytes, once it has started

// Resuming the program from a message rather than from inside a timer keeps its next timer unnested, so that
// the browser does not hold it to 4 ms.
const channel = new MessageChannel();
const posted = [];
channel.port1.onmessage = () => posted.shift()();
const post = (task) => {
  posted.push(task);
  channel.port2.postMessage(0);
};

export function wake() {
  if (waker) waker();
}
setWaker(wake);

// The program's memory as bytes, or null before it has started.
export function memory() {
  return heap ? heap() : null;
}

// The program's exported functions (Module._vk_page_present, ...).
export function exports() {
  return window.Module;
}

// Asks the program for another session: {kind: "play"}, or {kind: "watch", name, bytes} (a Uint8Array). The
// message line is cleared unless `keepMessage`.
export function ask(request, keepMessage = false) {
  pending = request;
  if (!keepMessage) clearMessage();
  wake();
}

// The calls of the program (PageBridge.cpp), besides those of the picture and the messages.
export const bridge = {
  take(what) {
    if (what === "key") return takeKey();
    if (what === "watchName") return pending ? pending.name : "";
    return null;
  },

  // The watched script's bytes, whole (NUL bytes and all), taken once.
  takeBytes() {
    const bytes = pending && pending.bytes ? pending.bytes : new Uint8Array(0);
    pending = null;
    return bytes;
  },

  sleep(milliseconds, wakeUp) {
    let done = false;
    let timer = null;
    const resume = () => {
      if (done) return;
      done = true;
      waker = null;
      clearTimeout(timer);
      wakeUp();
    };
    waker = () => post(resume);
    // Timers count whole milliseconds; the rest of a wait goes by in messages, here rather than in the program,
    // which would be suspended and resumed again for each. A timer the browser would hold to 4 ms anyway starts
    // the rest itself, saving a message.
    const end = performance.now() + milliseconds;
    const rest = () => {
      if (performance.now() >= end) resume();
      else post(rest);
    };
    if (milliseconds >= 4) {
      timer = setTimeout(rest, Math.floor(milliseconds));
    } else if (milliseconds >= 1) {
      timer = setTimeout(() => post(rest), Math.floor(milliseconds));
    } else {
      post(rest);
    }
  },

  setState,

  request() {
    if (!pending) return 0;
    if (pending.kind === "play") {
      pending = null;
      return 1;
    }
    return 2;
  },

  started(heapOf) {
    heap = heapOf;
  },
};

// Loads the program, once `vkPage` (the object its calls reach) is in place.
export function load() {
  window.Module = {
    printErr: (text) => console.error(text),
    // A fault inside the program: the page says so in one line rather than standing still without a word.
    onAbort: (what) => {
      showFault(what);
      setState("ended");
    },
  };
  const script = document.createElement("script");
  script.src = "vinhakierukka.js";
  document.body.appendChild(script);
}
