// The page's script: keys, the canvas, the controls, and the waits of the program (vinhakierukka.js) it runs.
"use strict";

const vkPage = (() => {
  const canvas = document.getElementById("picture");
  const stage = document.getElementById("stage");
  const context = canvas.getContext("2d", {alpha: false});
  const message = document.getElementById("message");
  const ended = document.getElementById("ended");
  const parameters = new URLSearchParams(location.search);
  const states = ["waiting", "playing", "watching", "paused", "ended"];

  // Keys without a character, by the browser's name for them: the names of the script format.
  const namedKeys = {
    ArrowUp: "Up", ArrowDown: "Down", ArrowLeft: "Left", ArrowRight: "Right", Enter: "Enter", Escape: "Esc",
    " ": "Space", Tab: "Tab", Backspace: "Backspace", Delete: "Delete", Insert: "Insert", Home: "Home", End: "End",
  };

  const typed = [];  // keys not yet taken by the program
  let waker = null;  // ends the program's current sleep
  let pending = null;  // a request of the controls: {kind, name, text}
  let heap = null;  // the program's memory, as bytes
  let image = null;
  let framePending = false;
  const frameCosts = [];  // milliseconds of the last presents, for the benchmarks

  // Resuming the program from a message rather than from inside a timer keeps its next timer unnested, so that
  // the browser does not hold it to 4 ms.
  const channel = new MessageChannel();
  const posted = [];
  channel.port1.onmessage = () => posted.shift()();
  const post = (task) => {
    posted.push(task);
    channel.port2.postMessage(0);
  };

  const wake = () => {
    if (waker) waker();
  };

  const page = {
    firstFrameAt: null,  // when the first picture went to the canvas
    frameCosts,
    tickTimes: null,  // an array to fill with the end of each tick's delay, for the benchmarks

    tickEnded() {
      if (page.tickTimes) page.tickTimes.push(performance.now());
    },

    setting(name) {
      if (name === "clock") {
        const match = /^(\d\d):(\d\d):(\d\d)\.(\d\d)$/.exec(parameters.get("clock") || "");
        if (!match || +match[1] > 23 || +match[2] > 59 || +match[3] > 59) return -1;
        return ((+match[1] * 60 + +match[2]) * 60 + +match[3]) * 100 + +match[4];
      }
      if (name === "step") return Math.max(0, Math.min(8639999, parseInt(parameters.get("step") || "0", 10) || 0));
      if (name === "watch") return parameters.has("watch") ? 1 : 0;
      const halt = /^halt(\d+)$/.exec(name);
      if (halt) {
        const halts = (parameters.get("halt") || "").split(",").map((n) => parseInt(n, 10)).filter((n) => n > 0);
        return halts[+halt[1]] || 0;
      }
      return 0;
    },

    take(what) {
      if (what === "key") return typed.length ? typed.shift() : null;
      if (what === "watchName") return pending ? pending.name : "";
      if (what === "watchText") {
        const text = pending ? pending.text : "";
        pending = null;
        return text;
      }
      return null;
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
      // Timers count whole milliseconds; the rest of a wait goes by in messages. A timer the browser would hold
      // to 4 ms anyway resumes the program itself, saving the message.
      if (milliseconds >= 4) {
        timer = setTimeout(resume, Math.floor(milliseconds));
      } else if (milliseconds >= 1) {
        timer = setTimeout(() => post(resume), Math.floor(milliseconds));
      } else {
        post(resume);
      }
    },

    setState(state) {
      window.vkState = states[state];
      document.body.dataset.state = window.vkState;
      ended.hidden = window.vkState !== "ended";
    },

    wantFrame() {
      if (framePending) return;
      framePending = true;
      requestAnimationFrame(() => {
        if (framePending) present();
      });
    },

    showRows(bytes, pointer, width, height, shownWidth, shownHeight, first, count) {
      if (canvas.width !== width || canvas.height !== height) {
        canvas.width = width;
        canvas.height = height;
        image = null;
      }
      // Only when it changes: a new style would cost the next frame a layout.
      const ratio = window.devicePixelRatio || 1;
      const shown = [`${shownWidth / ratio}px`, `${shownHeight / ratio}px`];
      if (canvas.style.width !== shown[0] || canvas.style.height !== shown[1]) {
        canvas.style.width = shown[0];
        canvas.style.height = shown[1];
      }
      if (!image || image.data.buffer !== bytes.buffer || image.pointer !== pointer) {
        image = new ImageData(new Uint8ClampedArray(bytes.buffer, pointer, width * height * 4), width, height);
        image.pointer = pointer;
      }
      context.putImageData(image, 0, 0, 0, first, width, count);
      if (page.firstFrameAt === null) page.firstFrameAt = performance.now();
    },

    request() {
      if (!pending) return 0;
      if (pending.kind === "play") {
        pending = null;
        return 1;
      }
      return 2;
    },

    showEnd(watched, text) {
      document.getElementById("ended-text").textContent =
          (watched ? "Nauhoitus on katsottu loppuun." : "Ohjelma on päättynyt.") + (text ? ` ${text}` : "");
    },

    showMessage(text) {
      message.textContent = text;
    },

    started(heapOf) {
      heap = heapOf;
    },
  };

  function area() {
    const ratio = window.devicePixelRatio || 1;
    return [Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio)];
  }

  function present() {
    framePending = false;
    if (!heap) return;  // the program has not started yet
    const start = performance.now();
    const [width, height] = area();
    Module._vk_page_present(width, height, document.fullscreenElement ? 1 : 0);
    frameCosts.push(performance.now() - start);
    if (frameCosts.length > 1000) frameCosts.shift();
  }

  function ask(request) {
    pending = request;
    message.textContent = "";
    wake();
  }

  function watchFile(file) {
    if (!file) return;
    file.text().then((text) => ask({kind: "watch", name: file.name, text}),
                     () => page.showMessage(`Tiedostoa ${file.name} ei voitu lukea.`));
  }

  function toggleFullscreen() {
    if (document.fullscreenElement) {
      document.exitFullscreen().catch(() => {});
    } else if (stage.requestFullscreen) {
      stage.requestFullscreen().catch(() => page.showMessage("Selain ei salli koko näyttöä."));
    }
  }

  function download(name, text) {
    const link = document.createElement("a");
    link.href = URL.createObjectURL(new Blob([text], {type: "text/plain"}));
    link.download = name;
    document.body.appendChild(link);
    link.click();
    link.remove();
    setTimeout(() => URL.revokeObjectURL(link.href), 10000);
  }

  function recording() {
    const bytes = heap();
    const start = Module._vk_page_recording();
    let end = start;
    while (bytes[end] !== 0) ++end;
    return new TextDecoder().decode(bytes.subarray(start, end));
  }

  // The keys that the game uses are the game's and never scroll or leave the page; the browser keeps its
  // shortcuts (with Ctrl, Alt or Meta) and its function keys.
  window.addEventListener("keydown", (event) => {
    if (event.isComposing) return;
    if (event.altKey && event.key === "Enter") {
      event.preventDefault();
      if (!event.repeat) toggleFullscreen();
      return;
    }
    const altGraph = event.getModifierState && event.getModifierState("AltGraph");
    if ((event.ctrlKey || event.metaKey || event.altKey) && !altGraph) return;
    let key = namedKeys[event.key];
    if (!key && [...event.key].length === 1) key = event.key;
    if (!key) return;
    event.preventDefault();
    if (window.vkState === "ended") return;
    typed.push(key);
    // A key is waiting: the program is no longer waiting for one.
    if (window.vkState === "waiting") page.setState(1);
    wake();
  }, true);

  // The picture keeps the keyboard focus: on load, and after a click anywhere on the page.
  const focusPicture = () => {
    if (document.activeElement !== canvas) canvas.focus({preventScroll: true});
  };
  document.addEventListener("pointerup", () => setTimeout(focusPicture, 0));
  window.addEventListener("focus", focusPicture);

  document.getElementById("record").addEventListener("click", () => {
    if (!heap) return;  // the program has not started yet
    const stamp = new Date().toISOString().slice(0, 19).replace(/[-:]/g, "").replace("T", "-");
    download(`vinhakierukka-${stamp}.vks`, recording());
  });
  const picker = document.getElementById("watch-file");
  document.getElementById("watch").addEventListener("click", () => picker.click());
  picker.addEventListener("change", () => {
    watchFile(picker.files[0]);
    picker.value = "";
  });
  document.getElementById("fullscreen").addEventListener("click", toggleFullscreen);
  document.getElementById("again").addEventListener("click", () => ask({kind: "play"}));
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
  new ResizeObserver(() => page.wantFrame()).observe(stage);
  document.addEventListener("fullscreenchange", () => page.wantFrame());

  // Test hooks: the picture now shown, one RGBA entry per screen pixel.
  window.vkPicture = () => {
    present();
    const height = Module._vk_page_picture_height();
    const start = Module._vk_page_picture();
    return {width: 640, height, data: new Uint8ClampedArray(heap().slice(start, start + 640 * height * 4))};
  };
  window.vkState = "playing";

  const watchUrl = parameters.get("watch");
  if (watchUrl !== null) {
    const url = new URL(watchUrl, location.href);
    const name = decodeURIComponent(url.pathname.split("/").pop() || "nauhoitus.vks");
    if (url.origin !== location.origin) {
      page.showMessage("Vain saman palvelimen nauhoituksia voi katsoa.");
      ask({kind: "play"});
    } else {
      fetch(url).then((response) => {
        if (!response.ok) throw new Error(response.statusText);
        return response.text();
      }).then((text) => ask({kind: "watch", name, text}), () => {
        ask({kind: "play"});
        page.showMessage(`Nauhoitusta ${name} ei voitu hakea.`);
      });
    }
  }

  if ("serviceWorker" in navigator && location.protocol !== "file:") {
    navigator.serviceWorker.register("sw.js").catch(() => {});
  }
  focusPicture();
  return page;
})();

var Module = {
  printErr: (text) => console.error(text),
  // A fault inside the program: the page says so in one line rather than standing still without a word.
  onAbort: (what) => {
    vkPage.showEnd(false, `Ohjelma pysähtyi virheeseen (${what}). Lataa sivu uudelleen.`);
    document.getElementById("again").hidden = true;  // only a new load starts it again
    vkPage.setState(4);
  },
};
