// Running one session of the program on the page: played and recorded, or a script watched.
#include "hosts/web/PageRun.h"

#include <emscripten.h>

#include <optional>

#include "hosts/record/RecordingBackend.h"
#include "hosts/record/SessionRecorder.h"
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
  bool finished = false;

  void Start(const std::string& version) {
    text.clear();
    sink = &text;
    for (const std::string& line : RecordingHeader(version, page::LocalDate())) text += line + '\n';
    recorder.emplace([this](const std::string& line) {
      *sink += line + '\n';
      return true;
    });
  }

  // The session so far, ended as if it stopped now.
  std::string Now(bool programEnded) {
    if (finished || !recorder || !backend) return text;
    std::string snapshot = text;
    SessionRecorder finishing = *recorder;
    sink = &snapshot;
    finishing.Finish(programEnded, backend->Waiting());
    sink = &text;
    return snapshot;
  }

  // The session has ended; the recording stays on offer with its end.
  void Finish(bool programEnded) {
    if (finished || !backend) return;
    backend->Finish(programEnded);
    finished = true;
  }
};

// The one page's state, for the functions its script calls.
PageSession* g_session = nullptr;
PageRecording* g_recording = nullptr;
bool g_programEnded = false;
std::string g_exported;

// A played session; the picture holds its last screen.
[[noreturn]] void Play(const Program& program, PageSession& session, PageRecording& recording,
                       const std::string& version) {
  PageBackend page(session);
  recording.Start(version);
  recording.backend.emplace(page, *recording.recorder);
  Machine machine(*recording.backend);
  session.OnEnd([&](const SessionEnd& end) {
    session.Follow(machine.Screen());
    recording.Finish(end.programEnded);
    g_programEnded = end.programEnded;
    if (end.requested) return;
    session.SetState(page::State::Ended);
    page::ShowEnd(false, "");
  });
  session.Follow(machine.Screen());
  session.SetState(page::State::Playing);
  RunProgram(machine, program);
  session.End({.programEnded = true});
}

// A watched session, as the scripted runner runs it (ScriptRun.cpp); the picture holds the script's last screen.
[[noreturn]] void Watch(const Program& program, PageSession& session, const Script& script) {
  PageWatchBackend backend(script, session);
  Machine machine(backend);
  session.OnEnd([&](const SessionEnd& end) {
    session.Follow(machine.Screen());
    if (end.requested) return;
    session.SetState(page::State::Ended);
    page::ShowEnd(true, end.status != 0 ? "Nauhoitusta ei voitu katsoa loppuun." : "");
  });
  session.SetState(page::State::Watching);
  if (backend.Start({machine.Keys(), machine.Screen()})) {
    // Ends at the script's end, or goes on after the program's end (PageWatchBackend::OnProgramEnd).
    RunProgram(machine, program);
    backend.ProgramHasEnded({machine.Keys(), machine.Screen()});
  }
  session.End({});
}

void RefuseScript(const ScriptError& error) {
  page::Refuse(error.message);
}

}  // namespace

void RunInPage(const Program& program, const std::string& version) {
  page::Start();
  PageSession session(page::ReadSettings());
  PageRecording recording;
  g_session = &session;
  g_recording = &recording;
  if (page::Asked() == page::Request::Play) Play(program, session, recording, version);
  // A script that cannot be watched stops this run at the first bad line, having told the page why.
  std::string name;
  const std::string text = page::TakeWatchedScript(name);
  const Script script = ParseScript(text, name, RefuseScript);
  page::AwaitTurn();
  Watch(program, session, script);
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
