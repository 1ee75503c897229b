// How a run of the program is told to have ended: by the program itself, or by a session closed from outside.
#include <gtest/gtest.h>

#include "platform/ProgramEnd.h"
#include "platform/ProgramRun.h"
#include "tests/unit/TestBackend.h"

namespace vk {
namespace {

TEST(ProgramRun, TellsHowTheRunEnded) {
  struct Case {
    const char* name;
    Program program;
    RunEnd::How how;
    int exitStatus;
  };
  const Case cases[] = {
      {"EndProgram", [](Machine& machine) { machine.EndProgram(); }, RunEnd::How::ProgramEnded, 0},
      {"returning", [](Machine& machine) { machine.PrintText("x", true); }, RunEnd::How::ProgramEnded, 0},
      {"closed", [](Machine&) { throw SessionClosed{3}; }, RunEnd::How::SessionClosed, 3},
      {"closed with 0", [](Machine&) { throw SessionClosed{0}; }, RunEnd::How::SessionClosed, 0},
  };
  for (const Case& c : cases) {
    test::TestBackend backend;
    Machine machine(backend);
    const RunEnd end = RunProgram(machine, c.program);
    EXPECT_EQ(end.how, c.how) << c.name;
    EXPECT_EQ(end.exitStatus, c.exitStatus) << c.name;
    EXPECT_EQ(end.ProgramEnded(), c.how == RunEnd::How::ProgramEnded) << c.name;
  }
}

TEST(ProgramRun, LetsTheBackEndsOwnFailuresThrough) {
  test::TestBackend backend;  // no keys queued: the wait fails
  Machine machine(backend);
  EXPECT_THROW(RunProgram(machine, [](Machine& m) { m.WaitKey(); }), test::OutOfKeys);
}

}  // namespace
}  // namespace vk
