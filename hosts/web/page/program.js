// The program (vinhakierukka.js and its .wasm) and the page's side of its calls: its sleeps and what wakes them,
// the requests of the controls, and its memory.
//
// Each session runs in an instance of the program of its own, started afresh: a session ends where it stands,
// its program stopped for good with its last picture and recording still on offer, and nothing of it reaches the
// next one. A script to watch is read by its own instance first; one that cannot be watched leaves the running
// session as it is.
import {setWaker, takeKey} from "./keys.js";
import {clearMessage, showFault, showMessage} from "./messages.js";
import {setting} from "./settings.js";
import {setState} from "./state.js";

let compiled = null;  // the program's compiled module, a promise, shared by every instance
let current = null;  // the run whose picture shows: the session running, or the last one, stopped
let latest = 0;  // the number of the latest request; a run still starting for an older one gives way
let played = "";  // the last played session's recording, which the Record control offers while a script shows
let waiting = null;  // the run that takes over once the current session has stopped
let loaded = null;  // a promise: vinhakierukka.js has been loaded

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
  if (current && current.waker) current.waker();
}
setWaker(wake);

// The program's memory as bytes, or null before it has started.
export function memory() {
  return current && current.heap ? current.heap() : null;
}

// The program's exported functions (_vk_page_present, ...).
export function exports() {
  return current ? current.module : null;
}

function textAt(bytes, start) {
  let end = start;
  while (bytes[end] !== 0) ++end;
  return new TextDecoder().decode(bytes.subarray(start, end));
}

function recordingOf(run) {
  return textAt(run.heap(), run.module._vk_page_recording());
}

// The session so far as the .vks text that replays it (a watched script's: the last played session's), or null
// before the program has started.
export function recordingText() {
  if (!memory()) return null;
  return current.kind === "play" ? recordingOf(current) : played;
}

function localDate() {
  const now = new Date();
  const two = (number) => String(number).padStart(2, "0");
  return `${now.getFullYear()}-${two(now.getMonth() + 1)}-${two(now.getDate())} ` +
         `${two(now.getHours())}:${two(now.getMinutes())}`;
}

// Compiled as it arrives where the server gives its type (application/wasm), else once it has arrived.
function compile() {
  const wasm = () => fetch("vinhakierukka.wasm", {credentials: "same-origin"}).then(
      (response) => response.ok ? response : Promise.reject(new Error(`vinhakierukka.wasm: ${response.statusText}`)));
  compiled ??= wasm().then((response) => WebAssembly.compileStreaming(response)).catch(
      () => wasm().then((response) => response.arrayBuffer()).then((binary) => WebAssembly.compile(binary)));
  return compiled;
}

// A fault inside the program: the page says so in one line rather than standing still without a word.
function fault(run, what) {
  if (run.faulted) return;
  run.faulted = true;
  run.dead = true;
  showFault(what);
  setState("ended");
}

// Runs `step` inside `run`'s program; a fault that leaves it is said on the page.
function within(run, step) {
  try {
    step();
  } catch (error) {
    if (run.refusal !== null) return;
    fault(run, error instanceof Error ? error.message : String(error));
  }
}

// A run of the program for `request`: {kind: "play"}, or {kind: "watch", name, bytes}. `bridge` is its side of
// the program's calls (PageBridge.cpp).
function makeRun(request) {
  const run = {
    kind: request.kind,
    number: ++latest,
    module: null,
    heap: null,
    waker: null,  // ends the program's current sleep
    timer: null,
    closing: false,  // the player has asked for another session
    stopped: false,
    dead: false,  // given up: never resumed again
    faulted: false,
    refusal: null,  // why its script cannot be watched
    onStop: null,
  };
  let bytes = request.bytes || new Uint8Array(0);
  run.bridge = {
    asked: request.kind === "watch" ? 2 : 1,
    turn: request.kind === "play",
    take(what) {
      if (what === "key") return takeKey();
      if (what === "watchName") return request.name || "";
      if (what === "date") return localDate();
      return null;
    },
    // The watched script's bytes, whole (NUL bytes and all), taken once.
    takeBytes() {
      const taken = bytes;
      bytes = new Uint8Array(0);
      return taken;
    },
    started(heapOf) {
      run.heap = heapOf;
    },
    refused(message) {
      run.refusal = message;
    },
    request() {
      return run.closing ? 1 : 0;
    },
    sleep(milliseconds, wakeUp) {
      if (run.dead) return;
      let done = false;
      const resume = () => {
        if (done || run.dead) return;
        done = true;
        run.waker = null;
        clearTimeout(run.timer);
        within(run, wakeUp);
      };
      run.waker = () => post(resume);
      // Timers count whole milliseconds; the rest of a wait goes by in messages, here rather than in the
      // program, which would be suspended and resumed again for each. A timer the browser would hold to 4 ms
      // anyway starts the rest itself, saving a message.
      const end = performance.now() + milliseconds;
      const rest = () => {
        if (performance.now() >= end) resume();
        else post(rest);
      };
      if (milliseconds >= 4) {
        run.timer = setTimeout(rest, Math.floor(milliseconds));
      } else if (milliseconds >= 1) {
        run.timer = setTimeout(() => post(rest), Math.floor(milliseconds));
      } else {
        post(rest);
      }
    },
    stopped() {
      run.stopped = true;
      run.waker = null;
      if (run.onStop) post(run.onStop);
    },
  };
  return run;
}

function instantiate(run) {
  return loaded.then(() => window.vkProgram({
    vkRun: run.bridge,
    printErr: (text) => console.error(text),
    onAbort: (what) => fault(run, what),
    instantiateWasm(imports, receive) {
      compile().then((module) => WebAssembly.instantiate(module, imports))
          .then((instance) => receive(instance), (error) => fault(run, String(error)));
      return {};
    },
  })).then((module) => {
    run.module = module;
  });
}

function giveUp(run) {
  run.dead = true;
  run.waker = null;
  clearTimeout(run.timer);
}

// `run` takes over from the current session once that has stopped; the current one is asked to end first.
function takeOver(run, start) {
  const go = () => {
    waiting = null;
    if (run.number !== latest) return giveUp(run);
    if (current) {
      if (current.kind === "play" && !current.faulted) played = recordingOf(current);
      giveUp(current);
    }
    current = run;
    start();
  };
  if (current && !current.stopped && !current.dead) {
    if (waiting && waiting !== run) giveUp(waiting);
    waiting = run;
    current.onStop = go;
    current.closing = true;
    wake();
  } else {
    go();
  }
}

// Asks for another session: {kind: "play"}, or {kind: "watch", name, bytes} (a Uint8Array). The message line is
// cleared unless `keepMessage`. A script that cannot be watched gives its message and changes nothing, but
// before any session has run, when the game plays instead.
export function ask(request, keepMessage = false) {
  if (!keepMessage) clearMessage();
  const run = makeRun(request);
  instantiate(run).then(() => {
    if (run.number !== latest) return giveUp(run);
    if (run.kind === "play") {
      takeOver(run, () => within(run, () => run.module._main(0, 0)));
      return;
    }
    // The script is read at once; the run then stands until it has the turn.
    within(run, () => run.module._main(0, 0));
    if (run.refusal !== null) {
      giveUp(run);
      showMessage(run.refusal);
      if (!current) ask({kind: "play"}, true);
      return;
    }
    if (run.dead) return;
    takeOver(run, () => {
      run.bridge.turn = true;
      if (run.waker) run.waker();
    });
  }, (error) => fault(run, String(error)));
}

// Loads the program, once `vkPage` (the object its calls reach) is in place. The game plays at once, unless
// the address brings a script to watch first.
export function load() {
  const script = document.createElement("script");
  script.src = "vinhakierukka.js";
  loaded = new Promise((resolve, reject) => {
    script.addEventListener("load", resolve);
    script.addEventListener("error", () => reject("vinhakierukka.js"));
  });
  document.body.appendChild(script);
  compile().catch(() => {});  // said when a session starts
  if (!setting("watch")) ask({kind: "play"}, true);
}
