// The canvas: the rows of the program's picture as it sends them, drawn at the next animation frame, at the size
// the program chose for the stage's area.
import {wholeScale} from "./layout.js";
import {exports, memory} from "./program.js";

const canvas = document.getElementById("picture");
const stage = document.getElementById("stage");
const context = canvas.getContext("2d", {alpha: false});

let image = null;
let framePending = false;

export const timings = {
  firstFrameAt: null,  // when the first picture went to the canvas
  frameCosts: [],  // milliseconds of the last presents, for the benchmarks
};

// The area the picture may take, in device pixels.
function area() {
  const ratio = window.devicePixelRatio || 1;
  return [Math.floor(stage.clientWidth * ratio), Math.floor(stage.clientHeight * ratio)];
}

function present() {
  framePending = false;
  if (!memory()) return;  // the program has not started yet
  const start = performance.now();
  const [width, height] = area();
  exports()._vk_page_present(width, height, wholeScale() ? 1 : 0);
  timings.frameCosts.push(performance.now() - start);
  if (timings.frameCosts.length > 1000) timings.frameCosts.shift();
}

export function wantFrame() {
  if (framePending) return;
  framePending = true;
  requestAnimationFrame(() => {
    if (framePending) present();
  });
}

export function showRows(bytes, pointer, width, height, shownWidth, shownHeight, first, count) {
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
  if (timings.firstFrameAt === null) timings.firstFrameAt = performance.now();
}

// The picture keeps the keyboard focus, but for the speed entry's input while a soft keyboard types into it.
export function focusPicture() {
  if (document.activeElement !== canvas && !document.activeElement?.closest("#entry")) {
    canvas.focus({preventScroll: true});
  }
}

new ResizeObserver(() => wantFrame()).observe(stage);
document.addEventListener("fullscreenchange", () => wantFrame());

// Test hook: the picture now shown, one RGBA entry per screen pixel.
window.vkPicture = () => {
  present();
  const program = exports();
  const height = program._vk_page_picture_height();
  const start = program._vk_page_picture();
  return {width: 640, height, data: new Uint8ClampedArray(memory().slice(start, start + 640 * height * 4))};
};
