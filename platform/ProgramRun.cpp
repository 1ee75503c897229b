// Running the program on a machine until it ends or its back end closes the session, and how the run ended.
#include "platform/ProgramRun.h"

#include "platform/ProgramEnd.h"

namespace vk {

RunEnd RunProgram(Machine& machine, const Program& program) {
  try {
    program(machine);
  } catch (const ProgramEnded&) {
  } catch (const SessionClosed& closed) {
    return {RunEnd::How::SessionClosed, closed.exitStatus};
  }
  return {};
}

}  // namespace vk
