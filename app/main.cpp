// Starts the program: in the window, or headless under a script.
#include <iostream>
#include <string>
#include <vector>

#include "app/CommandLine.h"
#include "app/MainMenu.h"
#include "platform/script/ScriptRun.h"
#ifdef VK_HAVE_WINDOW
#include "platform/window/WindowRun.h"
#endif

int main(int argc, char** argv) {
  const vk::CommandLine commandLine = vk::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  const vk::Program program = [](vk::Machine& machine) { vk::MainMenu(machine); };
  switch (commandLine.action) {
    case vk::CommandLine::Action::Help:
      std::cout << vk::UsageText();
      return 0;
    case vk::CommandLine::Action::Version:
      std::cout << "vinhakierukka " VK_VERSION "\n";
      return 0;
    case vk::CommandLine::Action::Error:
      std::cerr << "vinhakierukka: " << commandLine.error << '\n' << vk::UsageText();
      return 2;
    case vk::CommandLine::Action::Script:
      return vk::RunScriptFile(commandLine.file, program);
    case vk::CommandLine::Action::Record:
    case vk::CommandLine::Action::Watch:
    case vk::CommandLine::Action::Play:
      break;
  }
#ifdef VK_HAVE_WINDOW
  return vk::RunInWindow(program);
#else
  std::cerr << "vinhakierukka: this build has no window; use --script FILE\n";
  return 1;
#endif
}
