// Starts the program: in the window, or headless under a script.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainMenu.h"
#include "hosts/record/RecordingFile.h"
#include "hosts/record/SessionRecorder.h"
#include "hosts/script/ScriptRun.h"
#ifdef VK_HAVE_WINDOW
#include "hosts/window/WindowRun.h"
#endif

namespace {

// A closed terminal ends the session as SIGTERM does, which the window turns into a close: the recording keeps
// its last line and the program ends with status 0.
void HangUp(int) {
  std::raise(SIGTERM);
}

// The help and the version: a write that fails (a full disk, a closed pipe) is an error like any other.
int Show(const std::string& text, const char* what) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "vinhakierukka: cannot write the %s: %s\n", what, std::strerror(errno));
  return 1;
}

}  // namespace

int main(int argc, char** argv) {
  // A recording into a pipe whose reader has gone fails as a write, and stops as on a full disk; it kills nothing.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGHUP, HangUp);
  const vk::CommandLine commandLine = vk::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const vk::Program program = vk::MainMenu;
  switch (commandLine.action) {
    case vk::CommandLine::Action::Help: return Show(vk::UsageText(), "help");
    case vk::CommandLine::Action::Version: return Show("vinhakierukka " VK_VERSION "\n", "version");
    case vk::CommandLine::Action::Error:
      std::cerr << "vinhakierukka: " << commandLine.error << '\n' << vk::UsageText();
      return 2;
    case vk::CommandLine::Action::Script: return vk::RunScriptFile(commandLine.file, program);
    case vk::CommandLine::Action::Record:
    case vk::CommandLine::Action::Watch:
    case vk::CommandLine::Action::Play: break;
  }
#ifdef VK_HAVE_WINDOW
  vk::WindowOptions window;
  window.remember = true;
  window.wholeScale = commandLine.wholeScale;
  window.holdWhenAway = !commandLine.keepPlaying;
  if (commandLine.action == vk::CommandLine::Action::Watch) {
    // A script with errors is refused before the window opens, as the scripted runner would refuse it.
    try {
      const vk::Script script = vk::ReadScriptFile(commandLine.file);
      return vk::WatchInWindow(script, program, window);
    } catch (const vk::ScriptError& error) {
      std::cerr << error.message << '\n';
      return error.exitStatus;
    }
  }
  vk::WindowSession session;
  session.dumpAtEnd = commandLine.dumpAtEnd;
  session.peek = commandLine.peek;
  session.window = window;
  std::unique_ptr<vk::RecordingFile> file;
  std::optional<vk::SessionRecorder> recorder;
  if (commandLine.action == vk::CommandLine::Action::Record) {
    std::string error;
    file = vk::RecordingFile::Open(commandLine.file, VK_VERSION, commandLine.replace, error);
    if (!file) {
      std::cerr << "vinhakierukka: " << error << '\n';
      return 2;
    }
    recorder.emplace([&file](const std::string& line) { return file->WriteLine(line); });
    session.recorder = &*recorder;
  }
  return vk::RunInWindow(program, session);
#else
  std::cerr << "vinhakierukka: this build has no window; use --script FILE\n";
  return 1;
#endif
}
