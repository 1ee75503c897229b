// Running the program in a desktop window, on whichever host's window: played, recorded, or a script watched.
#include "hosts/shell/ShellRun.h"

#include <cstdint>
#include <cstdio>
#include <optional>

#include "hosts/picture/ScreenDump.h"
#include "hosts/record/RecordingBackend.h"
#include "hosts/script/MessageText.h"
#include "hosts/script/ScriptRun.h"
#include "platform/ProgramEnd.h"

namespace vk {
namespace {

// Dumps the screen at every tick and every wait for a key, so that a test driving the window through X can see
// exactly where the worm and the apple are. Each dump replaces the last whole.
class PeekingBackend final : public Backend {
 public:
  PeekingBackend(Backend& inner, std::string name) : inner_(inner), name_(std::move(name)) {}

  int ReadClock() override { return inner_.ReadClock(); }
  void CheckInput(Console console) override { inner_.CheckInput(console); }
  void AwaitKey(Console console) override {
    // The dump comes before the inner call because that call may block until a key arrives, and a
    // test needs the picture to choose that key.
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
    // The version is noted before the write, and a failed write is ignored: play goes on, and the
    // next attempt waits for the screen to change.
    peeked_ = screen.version;
    std::string error;
    WriteDump(screen, folder_, name_, error);
  }

  Backend& inner_;
  std::string name_;
  OutputFolder folder_;
  // All ones, so that a first screen at version 0 still counts as new and is dumped.
  std::uint64_t peeked_ = ~std::uint64_t{0};
};

}  // namespace

int PlayInWindow(Backend& window, const Program& program, const WindowSession& session, const AbruptEndGuard& guard) {
  std::optional<PeekingBackend> peeking;
  if (!session.peek.empty()) peeking.emplace(window, session.peek);
  // Calls pass from the machine through the recorder, then the peeking layer, to the window, with
  // each optional layer left out when not asked for. The layers hold references to one another, so
  // they are declared before the machine and outlive it.
  Backend& shown = peeking ? static_cast<Backend&>(*peeking) : window;
  std::optional<RecordingBackend> recording;
  if (session.recorder) recording.emplace(shown, *session.recorder);
  Machine machine(recording ? static_cast<Backend&>(*recording) : shown);
  OutputFolder folder;
  // Shared by the normal end and the abrupt one. A dump that cannot be written is reported, but
  // leaves the exit status as it was.
  const auto finish = [&](bool programEnded) {
    if (recording) recording->Finish(programEnded);
    std::string error;
    if (!session.dumpAtEnd.empty() && !WriteDump(machine.Screen(), folder, session.dumpAtEnd, error)) {
      std::fprintf(stderr, "vinhakierukka: cannot write the dump %s: %s\n", ForMessage(session.dumpAtEnd).c_str(),
                   error.c_str());
    }
  };
  // The callback refers to `finish`, and through it to the recording, the machine and the folder.
  // `guarded` is declared after them all, so it is released first on return.
  const std::shared_ptr<void> guarded = guard ? guard([&] {
    finish(false);
    if (session.sendRecording) session.sendRecording();
  })
                                              : nullptr;
  const RunEnd run = RunProgram(machine, program);
  finish(run.ProgramEnded());
  return run.exitStatus;
}

int WatchInWindow(WatchBackend& watch, const Program& program) {
  ScreenState last;
  const int status = RunScriptOn(watch, program, &last);
  // A failed script or a viewer who has already left gets no last picture to dismiss.
  if (status != 0 || watch.EndedByViewer()) return status;
  try {
    watch.HoldLastPicture(last);
  } catch (const SessionClosed& closed) {
    return closed.exitStatus;
  }
  return 0;
}

}  // namespace vk
