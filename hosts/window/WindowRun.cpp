// Running the program in a desktop window: played, played and recorded, or a script watched.
#include "hosts/window/WindowRun.h"

#include <sys/prctl.h>

#include <cstdio>
#include <optional>

#include "hosts/picture/ScreenDump.h"
#include "hosts/record/RecordingBackend.h"
#include "hosts/script/MessageText.h"
#include "hosts/script/ScriptRun.h"
#include "hosts/window/DisplayLoss.h"
#include "hosts/window/SdlFailure.h"
#include "hosts/window/SdlVideo.h"
#include "hosts/window/WatchBackend.h"
#include "hosts/window/WindowBackend.h"
#include "hosts/window/WindowIcon.h"
#include "platform/ProgramEnd.h"

namespace vk {
namespace {

// Opens SDL around `run` and turns the ways it can fail into one line and exit status 1.
template <typename Run>
int WithVideo(Run run) {
  // Ticks are paced against deadlines a few milliseconds apart: sleeps should end within a microsecond or two,
  // not the default 50 late.
  prctl(PR_SET_TIMERSLACK, 1UL, 0UL, 0UL, 0UL);
  try {
    const SdlVideo video;
    return run();
  } catch (const NoDisplay& missing) {
    std::fprintf(stderr, "vinhakierukka: %s (--script works without one)\n", missing.what());
    return 1;
  } catch (const SdlFailure& failure) {
    std::fprintf(stderr, "vinhakierukka: %s\n", failure.what());
    return 1;
  }
}

// Dumps the screen at every tick and every wait for a key, so that a test driving the window through X can see
// exactly where the worm and the apple are. Each dump replaces the last whole.
class PeekingBackend final : public Backend {
 public:
  PeekingBackend(Backend& inner, std::string name) : inner_(inner), name_(std::move(name)) {}

  int ReadClock() override { return inner_.ReadClock(); }
  void CheckInput(Console console) override { inner_.CheckInput(console); }
  void AwaitKey(Console console) override {
    Peek(console.screen);
    inner_.AwaitKey(console);
  }
  void AwaitKeyBriefly(Console console) override {
    Peek(console.screen);
    inner_.AwaitKeyBriefly(console);
  }
  void SpendTickDelay(Console console, float counts) override {
    Peek(console.screen);
    inner_.SpendTickDelay(console, counts);
  }
  void OnRunawayDraws(Console console) override { inner_.OnRunawayDraws(console); }
  void OnKeyTaken(Console console, const std::string& key, bool byTickPoll) override {
    inner_.OnKeyTaken(console, key, byTickPoll);
  }

 private:
  void Peek(const ScreenState& screen) {
    if (screen.version == peeked_) return;
    peeked_ = screen.version;
    std::string error;
    WriteDump(screen, folder_, name_, error);
  }

  Backend& inner_;
  std::string name_;
  OutputFolder folder_;
  std::uint64_t peeked_ = ~std::uint64_t{0};
};

}  // namespace

int RunInWindow(const Program& program, const WindowSession& session) {
  return WithVideo([&] {
    WindowBackend window(session.window);
    SetWindowIcon(window.Display().Window(), program);
    std::optional<PeekingBackend> peeking;
    if (!session.peek.empty()) peeking.emplace(window, session.peek);
    Backend& shown = peeking ? static_cast<Backend&>(*peeking) : window;
    std::optional<RecordingBackend> recording;
    if (session.recorder) recording.emplace(shown, *session.recorder);
    Machine machine(recording ? static_cast<Backend&>(*recording) : shown);
    OutputFolder folder;
    const auto finish = [&](bool programEnded) {
      if (recording) recording->Finish(programEnded);
      std::string error;
      if (!session.dumpAtEnd.empty() && !WriteDump(machine.Screen(), folder, session.dumpAtEnd, error)) {
        std::fprintf(stderr, "vinhakierukka: cannot write the dump %s: %s\n", ForMessage(session.dumpAtEnd).c_str(),
                     error.c_str());
      }
    };
    const DisplayLoss loss(window.Display().Window(), [&] {
      finish(false);
      if (session.sendRecording) session.sendRecording();
    });
    const RunEnd run = RunProgram(machine, program);
    finish(run.ProgramEnded());
    return run.exitStatus;
  });
}

int WatchInWindow(const Script& script, const Program& program, const WindowOptions& options) {
  return WithVideo([&] {
    WatchBackend backend(script, options);
    SetWindowIcon(backend.Display().Window(), program);
    const DisplayLoss loss(backend.Display().Window(), {});
    ScreenState last;
    const int status = RunScriptOn(backend, program, &last);
    if (status != 0 || backend.EndedByViewer()) return status;
    try {
      backend.HoldLastPicture(last);
    } catch (const SessionClosed& closed) {
      return closed.exitStatus;
    }
    return 0;
  });
}

}  // namespace vk
