// The ways a run ends other than by returning: the program's own end, and a session closed from outside.
#pragma once

namespace vk {

// Thrown by EndProgram; unwinds the menus so that main (or a test) can finish with exit status 0.
struct ProgramEnded {};

// Thrown by a back end when the player closes the window or a signal arrives: the run stops where it is.
struct SessionClosed {
  int exitStatus = 0;
};

}  // namespace vk
