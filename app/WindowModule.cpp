// The window module's entry: play, record or watch in the window, as the command line asks.
#include "app/WindowModule.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>

#include "hosts/record/RecordingFile.h"
#include "hosts/record/SessionRecorder.h"
#include "hosts/script/Script.h"
#ifdef _WIN32
#include "hosts/win32/Win32Run.h"
#define VK_ENTRY_VISIBLE
#else
#include "hosts/window/WindowRun.h"
// Keeps the entry among the module's exported symbols even if the build hides symbols by default;
// the loader's dlsym must find it.
#define VK_ENTRY_VISIBLE __attribute__((visibility("default")))
#endif

extern "C" VK_ENTRY_VISIBLE int vk_window_main(const vk::WindowRequest* request) {
  const vk::CommandLine& commandLine = request->commandLine;
  vk::WindowOptions window;
  window.remember = true;
  window.wholeScale = commandLine.wholeScale;
  window.holdWhenAway = !commandLine.keepPlaying;
  if (commandLine.action == vk::CommandLine::Action::Watch) {
    // A script with errors is refused before the window opens, as the scripted runner would refuse it.
    try {
      const vk::Script script = vk::ReadScriptFile(commandLine.file);
      return vk::WatchInWindow(script, request->program, window);
    } catch (const vk::ScriptError& error) {
      std::cerr << error.message << '\n';
      return error.exitStatus;
    }
  }
  vk::WindowSession session;
  session.dumpAtEnd = commandLine.dumpAtEnd;
  session.peek = commandLine.peek;
  session.window = window;
  // Both are declared out here because the session keeps a pointer to the recorder and a lambda
  // that refers to file, and RunInWindow is handed them after the if block has ended. The order
  // counts too: the recorder is destroyed first, and its callback writes through file.
  std::unique_ptr<vk::RecordingFile> file;
  std::optional<vk::SessionRecorder> recorder;
  if (commandLine.action == vk::CommandLine::Action::Record) {
    std::string error;
    file = vk::RecordingFile::Open(commandLine.file, VK_VERSION, commandLine.replace, error);
    // Open reports failure by a null pointer, with the reason in error; the program then ends with
    // status 2 before RunInWindow is reached.
    if (!file) {
      std::cerr << "vinhakierukka: " << error << '\n';
      return 2;
    }
    recorder.emplace([&file](const std::string& line) { return file->WriteLine(line); });
    session.recorder = &*recorder;
    session.sendRecording = [&file] { file->Drain(1000); };
  }
  return vk::RunInWindow(request->program, session);
}
