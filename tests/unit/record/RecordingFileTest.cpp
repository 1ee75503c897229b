// The recording's file: one session at a time holds it, and a reader that stops reading never stops the game.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>

#include "hosts/record/RecordingFile.h"

namespace vk {
namespace {

class RecordingFileTest : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vk-recording-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    // A write that blocks would hang the test: it fails instead.
    alarm(60);
  }
  void TearDown() override {
    alarm(0);
    std::filesystem::remove_all(folder_);
  }

  std::string folder_;
};

TEST_F(RecordingFileTest, ASecondSessionIsRefusedTheFileWhileTheFirstHoldsIt) {
  const std::string path = folder_ + "/session.vks";
  for (const bool existing : {false, true}) {
    std::string error;
    auto first = RecordingFile::Open(path, "1.0", true, error);
    ASSERT_NE(first, nullptr) << error;
    ASSERT_TRUE(first->WriteLine("idle"));
    for (const bool replace : {false, true}) {
      std::string refused;
      EXPECT_EQ(RecordingFile::Open(path, "1.0", replace, refused), nullptr);
      EXPECT_EQ(refused, "the recording " + path + " is being written by another session")
          << "existing " << existing << ", replace " << replace;
    }
    EXPECT_TRUE(first->WriteLine("press Enter"));
    first.reset();
    // Once the first session has let go, the file is there to replace.
    auto next = RecordingFile::Open(path, "1.0", true, error);
    EXPECT_NE(next, nullptr) << error;
  }
}

// A pipe whose reader has it open and takes nothing: the lines pile up to the limit without a wait, then the
// recording stops with one line.
TEST_F(RecordingFileTest, AReaderThatTakesNothingStopsTheRecordingNotTheGame) {
  const std::string path = folder_ + "/stalled.fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string error;
  auto file = RecordingFile::Open(path, "1.0", false, error);
  ASSERT_NE(file, nullptr) << error;
  const std::string line(99, 'x');
  testing::internal::CaptureStderr();
  std::size_t taken = 0;
  while (taken < 4 * RecordingFile::kBacklogLimit && file->WriteLine(line)) taken += line.size() + 1;
  file.reset();  // no reader comes: the end waits a moment only
  const std::string said = testing::internal::GetCapturedStderr();
  const std::size_t pipeSize = static_cast<std::size_t>(fcntl(reader, F_GETPIPE_SZ));
  EXPECT_GE(taken, RecordingFile::kBacklogLimit);
  EXPECT_LE(taken, RecordingFile::kBacklogLimit + pipeSize + 2 * line.size());
  EXPECT_EQ(said, "vinhakierukka: the recording " + path +
                      " stopped: its reader is not reading (1 MiB waiting); the game goes on\n");
  close(reader);
}

// A reader that comes back gets every line, whole and in order, even those kept while it was away.
TEST_F(RecordingFileTest, ASlowReaderGetsEveryLine) {
  const std::string path = folder_ + "/slow.fifo";
  ASSERT_EQ(mkfifo(path.c_str(), 0600), 0);
  const int reader = open(path.c_str(), O_RDONLY | O_NONBLOCK);
  ASSERT_GE(reader, 0);
  std::string error;
  auto file = RecordingFile::Open(path, "1.0", false, error);
  ASSERT_NE(file, nullptr) << error;
  std::string sent;
  for (int i = 0; i < 20000; ++i) {  // about 200 KiB: more than the pipe holds
    const std::string line = "ticks " + std::to_string(i);
    ASSERT_TRUE(file->WriteLine(line));
    sent += line + '\n';
  }
  std::string got;
  std::thread reading([&] {
    fcntl(reader, F_SETFL, 0);
    char buffer[65536];
    for (ssize_t count; (count = read(reader, buffer, sizeof buffer)) > 0;) got.append(buffer, count);
  });
  testing::internal::CaptureStderr();
  file.reset();
  reading.join();
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  ASSERT_GT(got.size(), sent.size());
  EXPECT_EQ(got.substr(got.size() - sent.size()), sent);
  EXPECT_EQ(got.rfind("# ", 0), 0u);
  close(reader);
}

}  // namespace
}  // namespace vk
