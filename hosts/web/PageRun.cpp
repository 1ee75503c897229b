// Running the program on the page, and what the page's script asks of it between sessions.
#include "hosts/web/PageRun.h"

#include <emscripten.h>

#include <ctime>
#include <optional>

#include "hosts/record/RecordingBackend.h"
#include "hosts/record/SessionRecorder.h"
#include "hosts/script/ScriptRun.h"
#include "hosts/web/PageBackend.h"
#include "hosts/web/PageSession.h"
#include "hosts/web/PageWatchBackend.h"

namespace vk {
namespace {

// Every session is recorded from its start, so that the Record control can offer it at any moment.
struct PageRecording {
  std::string text;
  std::string* sink = &text;
  std::optional<SessionRecorder> recorder;
  std::optional<RecordingBackend> backend;

  void Start(const std::string& version) {
    text.clear();
    sink = &text;
    char date[32] = "";
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    if (localtime_r(&now, &local) != nullptr) std::strftime(date, sizeof date, "%Y-%m-%d %H:%M", &local);
    for (const std::string& line : RecordingHeader(version, date)) text += line + '\n';
    recorder.emplace([this](const std::string& line) {
      *sink += line + '\n';
      return true;
    });
  }

  // The session so far, ended as if it stopped now.
  std::string Now(bool programEnded) {
    if (!recorder || !backend) return text;
    std::string snapshot = text;
    SessionRecorder finishing = *recorder;
    sink = &snapshot;
    finishing.Finish(programEnded, backend->Waiting());
    sink = &text;
    return snapshot;
  }
};

// The one page's state, for the functions its script calls.
PageSession* g_session = nullptr;
PageRecording* g_recording = nullptr;
bool g_programEnded = false;
std::string g_exported;

// One played session. Returns true when the program ended by itself, false when it was closed.
bool Play(const Program& program, PageSession& session, PageRecording& recording, const std::string& version) {
  PageBackend page(session);
  recording.Start(version);
  recording.backend.emplace(page, *recording.recorder);
  Machine machine(*recording.backend);
  session.Follow(machine.Screen());
  session.SetState(page::State::Playing);
  const bool ended = RunProgram(machine, program).ProgramEnded();
  session.SetLineWaiting(false);
  // The recording stays on offer with its end; the picture holds the last screen.
  recording.text = recording.Now(ended);
  recording.backend.reset();
  recording.recorder.reset();
  static ScreenState held;
  held = machine.Screen();
  session.Follow(held);
  return ended;
}

// One watched session; the picture holds the script's last screen.
int Watch(const Program& program, PageSession& session, const Script& script) {
  PageWatchBackend backend(script, session);
  static ScreenState held;
  session.SetState(page::State::Watching);
  const int status = RunScriptOn(backend, program, &held);
  session.Follow(held);
  return status;
}

}  // namespace

void RunInPage(const Program& program, const std::string& version) {
  page::Start();
  PageSession session(page::ReadSettings());
  PageRecording recording;
  g_session = &session;
  g_recording = &recording;
  // The address's script comes first; if it cannot be watched, the game plays.
  std::optional<NextSession> next = session.Settings().watchAtStart ? session.AwaitRequest(true) : NextSession{};
  for (;;) {
    if (!next) next = session.AwaitRequest(false);
    const NextSession now = std::move(*next);
    next.reset();
    g_programEnded = false;
    bool watched = now.kind == NextSession::Kind::Watch;
    std::string message;
    if (watched) {
      if (Watch(program, session, now.script) != 0) message = "Nauhoitusta ei voitu katsoa loppuun.";
    } else {
      g_programEnded = Play(program, session, recording, version);
    }
    next = session.TakeNext();
    if (next) continue;  // the player asked for another session
    session.SetState(page::State::Ended);
    page::ShowEnd(watched, message);
  }
}

}  // namespace vk

// Called by the page's script at an animation frame (and by window.vkPicture), with the area the picture may
// take in device pixels and the player's choice of whole-number scales only.
extern "C" EMSCRIPTEN_KEEPALIVE void vk_page_present(int areaWidth, int areaHeight, int wholeScale) {
  if (vk::g_session != nullptr) vk::g_session->Present(areaWidth, areaHeight, wholeScale != 0);
}

// The picture now shown, one RGBA pixel per screen pixel; its height from vk_page_picture_height.
extern "C" EMSCRIPTEN_KEEPALIVE const std::uint32_t* vk_page_picture() {
  return vk::g_session != nullptr ? vk::g_session->Canvas().ShownPicture().data() : nullptr;
}

extern "C" EMSCRIPTEN_KEEPALIVE int vk_page_picture_height() {
  return vk::g_session != nullptr ? vk::g_session->Canvas().ShownHeight() : 0;
}

// The session so far as a script that replays it, for the Record control.
extern "C" EMSCRIPTEN_KEEPALIVE const char* vk_page_recording() {
  vk::g_exported = vk::g_recording != nullptr ? vk::g_recording->Now(vk::g_programEnded) : std::string();
  return vk::g_exported.c_str();
}
