// Running the program on a machine until it ends or its back end closes the session, and how the run ended.
#pragma once

#include <functional>

#include "platform/Machine.h"

namespace vk {

using Program = std::function<void(Machine&)>;

struct RunEnd {
  // The program ended by itself (by EndProgram, or by returning), or the back end closed the session.
  enum class How { ProgramEnded, SessionClosed };
  How how = How::ProgramEnded;
  int exitStatus = 0;  // the status the back end closed the session with; 0 when the program ended

  bool ProgramEnded() const { return how == How::ProgramEnded; }
};

// Runs `program` on `machine` until the program ends or the back end closes the session. Anything else the
// back end throws (a failed script, say) passes through.
RunEnd RunProgram(Machine& machine, const Program& program);

}  // namespace vk
