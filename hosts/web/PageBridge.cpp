// The calls into the page's script (the object vkPage that main.js puts together), each a few lines of JavaScript.
#include "hosts/web/PageBridge.h"

#include <emscripten.h>

#include <cstddef>
#include <cstdlib>
#include <memory>

namespace {

struct FreeDeleter {
  void operator()(char* text) const { std::free(text); }
};
using PageString = std::unique_ptr<char, FreeDeleter>;

}  // namespace

// The bodies are JavaScript, which clang-format would take for C++.
// clang-format off

// Each session runs in a module instance of its own: `Module.vkRun` is the page's side of this instance (its
// sleeps, requests and script), `vkPage` the page's side of every instance.

// A string from the page, in memory the caller frees.
EM_JS(char*, vk_page_copy_string, (const char* what), {
  const text = Module.vkRun.take(UTF8ToString(what));
  if (text === null || text === undefined) return 0;
  const size = lengthBytesUTF8(text) + 1;
  const pointer = _malloc(size);
  stringToUTF8(text, pointer, size);
  return pointer;
});
// The watched script's bytes, whole, in memory the caller frees; their count in `size`.
EM_JS(char*, vk_page_take_bytes, (std::size_t* size), {
  const bytes = Module.vkRun.takeBytes();
  const pointer = _malloc(bytes.length + 1);
  HEAPU8.set(bytes, pointer);
  HEAPU32[size >> 2] = bytes.length;
  return pointer;
});
EM_JS(int, vk_page_setting, (const char* name), { return vkPage.setting(UTF8ToString(name)); });
EM_JS(void, vk_page_start, (), { Module.vkRun.started(function() { return HEAPU8; }); });
EM_JS(int, vk_page_asked, (), { return Module.vkRun.asked; });
EM_JS(void, vk_page_refuse, (const char* message), { Module.vkRun.refused(UTF8ToString(message)); });
EM_JS(int, vk_page_turn, (), { return Module.vkRun.turn ? 1 : 0; });
EM_JS(double, vk_page_now, (), { return performance.now(); });
EM_JS(int, vk_page_local_clock, (), {
  const now = new Date();
  return ((now.getHours() * 60 + now.getMinutes()) * 60 + Math.min(now.getSeconds(), 59)) * 100 +
         Math.floor(now.getMilliseconds() / 10);
});
// The calls that suspend the program (the build lists them among ASYNCIFY_IMPORTS); the stop never resumes.
EM_JS(void, vk_page_sleep, (double milliseconds),
      { Asyncify.handleSleep(function(wakeUp) { Module.vkRun.sleep(milliseconds, wakeUp); }); });
EM_JS(void, vk_page_stop, (), { Asyncify.handleSleep(function() { Module.vkRun.stopped(); }); });
EM_JS(void, vk_page_set_state, (int state), { vkPage.setState(state); });
EM_JS(void, vk_page_tick_ended, (), { vkPage.tickEnded(); });
EM_JS(void, vk_page_want_frame, (), { vkPage.wantFrame(); });
EM_JS(void, vk_page_show_rows,
      (const void* pixels, int width, int height, int shownWidth, int shownHeight, int first, int count),
      { vkPage.showRows(HEAPU8, pixels, width, height, shownWidth, shownHeight, first, count); });
EM_JS(int, vk_page_request, (), { return Module.vkRun.request(); });
EM_JS(void, vk_page_show_end, (int watched, const char* message),
      { vkPage.showEnd(watched !== 0, UTF8ToString(message)); });
EM_JS(void, vk_page_show_line_entry, (int waiting), { vkPage.showLineEntry(waiting !== 0); });
EM_JS(int, vk_page_away, (), { return vkPage.away() ? 1 : 0; });
EM_JS(void, vk_page_show_held, (int held), { vkPage.showHeld(held !== 0); });
EM_JS(void, vk_page_show_message, (const char* message), { vkPage.showMessage(UTF8ToString(message)); });
EM_JS(void, vk_page_log_error, (const char* line), { console.error(UTF8ToString(line)); });

// clang-format on

namespace vk::page {
namespace {

std::string Take(const char* what) {
  const PageString text(vk_page_copy_string(what));
  return text ? std::string(text.get()) : std::string();
}

}  // namespace

Settings ReadSettings() {
  Settings settings;
  settings.clock = vk_page_setting("clock");
  settings.clockStep = vk_page_setting("step");
  for (int i = 0;; ++i) {
    const int halt = vk_page_setting(("halt" + std::to_string(i)).c_str());
    if (halt <= 0) break;
    settings.halts.push_back(static_cast<std::uint64_t>(halt));
  }
  return settings;
}

void Start() {
  vk_page_start();
}

Request Asked() {
  return static_cast<Request>(vk_page_asked());
}

void Refuse(const std::string& message) {
  vk_page_refuse(message.c_str());
}

void AwaitTurn() {
  while (vk_page_turn() == 0) vk_page_sleep(60'000);
}

void Stop() {
  vk_page_stop();
  // The page never resumes a stopped program.
  std::abort();
}

double Now() {
  return vk_page_now();
}

int LocalClock() {
  return vk_page_local_clock();
}

std::string LocalDate() {
  return Take("date");
}

void Sleep(double milliseconds) {
  vk_page_sleep(milliseconds);
}

bool TakeKey(std::string& key) {
  const PageString text(vk_page_copy_string("key"));
  if (!text) return false;
  key = text.get();
  return true;
}

void SetState(State state) {
  vk_page_set_state(static_cast<int>(state));
}

void TickEnded() {
  vk_page_tick_ended();
}

void WantFrame() {
  vk_page_want_frame();
}

void ShowRows(const std::uint32_t* pixels, int width, int height, int shownWidth, int shownHeight, int first,
              int count) {
  vk_page_show_rows(pixels, width, height, shownWidth, shownHeight, first, count);
}

bool CloseRequested() {
  return vk_page_request() != 0;
}

std::string TakeWatchedScript(std::string& name) {
  name = Take("watchName");
  std::size_t size = 0;
  const PageString bytes(vk_page_take_bytes(&size));
  return bytes ? std::string(bytes.get(), size) : std::string();
}

void ShowEnd(bool watched, const std::string& message) {
  vk_page_show_end(watched ? 1 : 0, message.c_str());
}

void ShowLineEntry(bool waiting) {
  vk_page_show_line_entry(waiting ? 1 : 0);
}

bool Away() {
  return vk_page_away() != 0;
}

void ShowHeld(bool held) {
  vk_page_show_held(held ? 1 : 0);
}

void ShowMessage(const std::string& message) {
  vk_page_show_message(message.c_str());
}

void LogError(const std::string& line) {
  vk_page_log_error(line.c_str());
}

}  // namespace vk::page
