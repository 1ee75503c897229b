// Starts the program: in the window, or headless under a script.
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <exception>
#include <iostream>
#include <new>
#include <string>
#include <utility>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainMenu.h"
#include "app/WindowModule.h"
#include "hosts/files/OutputFolder.h"
#include "hosts/files/OutputName.h"
#include "hosts/script/MessageText.h"
#include "hosts/script/ScriptRun.h"

#ifdef _WIN32
#include <windows.h>

#include "hosts/system/FailureBox.h"
#include "hosts/system/WideText.h"
#endif

namespace {

#ifndef _WIN32
// A closed terminal ends the session as SIGTERM does, which the window turns into a close: the recording keeps
// its last line and the program ends with status 0.
void HangUp(int) {
  std::raise(SIGTERM);
}
#endif

// The help and the version: a write that fails (a full disk, a closed pipe) is an error like any other.
int Show(const std::string& text, const char* what) {
  if (std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0) return 0;
  std::fprintf(stderr, "vinhakierukka: cannot write the %s: %s\n", what, std::strerror(errno));
  return 1;
}

// --dump-at-end and --peek follow the rule of a script's names, checked before any window opens: false, and the
// reason written, for a name that may not be written.
bool OutputNamesHold(const vk::CommandLine& commandLine) {
  const std::pair<const char*, const std::string&> names[] = {{"--dump-at-end", commandLine.dumpAtEnd},
                                                              {"--peek", commandLine.peek}};
  for (const auto& [option, name] : names) {
    if (name.empty()) continue;
    std::string why;
    if (!vk::SplitOutputName(name, why)) {
      why = "the file " + vk::ForMessage(name) + " " + why;
    } else if (!vk::OutputFolder().Find(name, why)) {
      why = "cannot write the dump " + vk::ForMessage(name) + ": " + why;
    } else {
      continue;
    }
    std::cerr << "vinhakierukka: " << option << ": " << why << '\n';
    return false;
  }
  return true;
}

int Run(const vk::CommandLine& commandLine) {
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
  if (!OutputNamesHold(commandLine)) return 2;
#if defined(VK_HAVE_WINDOW)
  // The window library is loaded only now: the scripted runner, the help and the version never load it.
  return vk::RunInWindowModule({commandLine, program});
#elif defined(VK_WIN32_WINDOW)
  // On Windows the window is the program's own: it needs nothing that the system lacks.
  const vk::WindowRequest request{commandLine, program};
  return vk_window_main(&request);
#else
  std::cerr << "vinhakierukka: this build has no window; use --script FILE\n";
  return 1;
#endif
}

int Main(const std::vector<std::string>& arguments) {
#ifndef _WIN32
  // A recording into a pipe whose reader has gone fails as a write, and stops as on a full disk; it kills nothing.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGHUP, HangUp);
#endif
  // Whatever goes wrong ends with one line and a status, never with an abort.
  try {
    return Run(vk::ParseCommandLine(arguments));
  } catch (const std::bad_alloc&) {
    std::fputs("vinhakierukka: out of memory\n", stderr);
  } catch (const std::exception& failure) {
    std::fprintf(stderr, "vinhakierukka: %s\n", failure.what());
  }
  return 1;
}

}  // namespace

#ifdef _WIN32
// Windows hands the command line over in UTF-16: every name reaches the program in UTF-8, whatever the code page.
int wmain(int argc, wchar_t** argv) {
  std::vector<std::string> arguments;
  for (int index = 1; index < argc; ++index) arguments.push_back(vk::Utf8Of(argv[index]));
  // The messages are UTF-8 (a file's name may be any): a console shows them so while the program runs, and
  // gets its own code page back after.
  const UINT codePage = GetConsoleOutputCP();
  if (codePage != 0 && codePage != CP_UTF8) SetConsoleOutputCP(CP_UTF8);
  // Started by a double-click, the program has nowhere to say why it failed but a box.
  vk::FailureBox failureBox;
  const int status = Main(arguments);
  failureBox.ShowIfFailed(status);
  if (codePage != 0 && codePage != CP_UTF8) SetConsoleOutputCP(codePage);
  return status;
}
#else
int main(int argc, char** argv) {
  return Main(std::vector<std::string>(argv + 1, argv + argc));
}
#endif
