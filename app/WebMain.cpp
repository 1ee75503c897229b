// Starts the program on a web page.
#include "app/MainMenu.h"
#include "hosts/web/PageRun.h"

int main() {
  vk::RunInPage([](vk::Machine& machine) { vk::MainMenu(machine); }, VK_VERSION);
  return 0;
}
