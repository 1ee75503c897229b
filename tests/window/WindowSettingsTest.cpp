// The window's remembered choices: where they are kept, written and read back, and bad files ignored.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "hosts/window/WindowSettings.h"

namespace vk {
namespace {

std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

class WindowSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vk-settings-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/config/vinhakierukka/window.conf";
  }
  void TearDown() override { std::system(("rm -rf " + folder_).c_str()); }

  // What a load says on stderr, and what it finds.
  std::string LoadWarning(WindowSettings& loaded) {
    testing::internal::CaptureStderr();
    loaded = SettingsFile(path_).Load();
    return testing::internal::GetCapturedStderr();
  }

  std::string folder_, path_;
};

TEST(WindowSettings, KeptUnderTheConfigFolder) {
  EXPECT_EQ(SettingsPath("/x/conf", "/home/p"), "/x/conf/vinhakierukka/window.conf");
  EXPECT_EQ(SettingsPath(nullptr, "/home/p"), "/home/p/.config/vinhakierukka/window.conf");
  EXPECT_EQ(SettingsPath("", "/home/p"), "/home/p/.config/vinhakierukka/window.conf");
  EXPECT_EQ(SettingsPath("relative", "/home/p"), "/home/p/.config/vinhakierukka/window.conf");
  EXPECT_EQ(SettingsPath(nullptr, nullptr), "");
  EXPECT_EQ(SettingsPath(nullptr, ""), "");
}

TEST(WindowSettings, MalformedTextIsRefusedByLine) {
  const struct {
    const char* text;
    const char* problem;  // "" when it is understood
  } cases[] = {
      {"fullscreen = yes\nsize = 800x600\nwhole-number-scaling = no\n", ""},
      {"# a comment\n\n  fullscreen=no  \r\n", ""},
      {"fullscreen = maybe\n", "line 1 is not understood"},
      {"fullscreen = yes\nsize = 800\n", "line 2 is not understood"},
      {"size = 0x600\n", "line 1 is not understood"},
      {"size = 800x600x2\n", "line 1 is not understood"},
      {"speed = 1\n", "line 1 is not understood"},  // nothing of the game is kept
      {"\x89PNG\r\n", "line 1 is not understood"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto settings = ParseSettings(c.text, problem);
    EXPECT_EQ(settings.has_value(), *c.problem == '\0') << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

TEST_F(WindowSettingsFile, WrittenAndReadBack) {
  const WindowSettings chosen{true, 1000, 750, true};
  testing::internal::CaptureStderr();
  SettingsFile(path_).Save(chosen);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadAll(path_).substr(ReadAll(path_).find('\n') + 1),
            "fullscreen = yes\nsize = 1000x750\nwhole-number-scaling = yes\n");
  WindowSettings loaded;
  EXPECT_EQ(LoadWarning(loaded), "");
  EXPECT_EQ(loaded, chosen);
}

TEST_F(WindowSettingsFile, MissingIsAFirstStartAndSaysNothing) {
  WindowSettings loaded{true, 1, 1, true};
  EXPECT_EQ(LoadWarning(loaded), "");
  EXPECT_EQ(loaded, WindowSettings{});
}

TEST_F(WindowSettingsFile, MalformedOrUnreadableIsIgnoredWithOneLine) {
  SettingsFile(path_).Save(WindowSettings{});
  std::ofstream(path_) << "fullscreen = yes\nsize = huge\n";
  WindowSettings loaded;
  EXPECT_EQ(LoadWarning(loaded),
            "vinhakierukka: ignoring the window settings " + path_ + ": line 2 is not understood\n");
  EXPECT_EQ(loaded, WindowSettings{});

  std::remove(path_.c_str());
  ASSERT_EQ(mkdir(path_.c_str(), 0755), 0);  // a folder where the file should be
  EXPECT_EQ(LoadWarning(loaded), "vinhakierukka: cannot read the window settings " + path_ + ": Is a directory\n");
  EXPECT_EQ(loaded, WindowSettings{});
}

TEST_F(WindowSettingsFile, AFailedWriteWarnsOnceAndLeavesNothingBehind) {
  ASSERT_EQ(mkdir((folder_ + "/config").c_str(), 0755), 0);
  std::ofstream(folder_ + "/config/vinhakierukka") << "a file where the folder should be";
  SettingsFile file(path_);
  testing::internal::CaptureStderr();
  file.Save(WindowSettings{true, 0, 0, false});
  file.Save(WindowSettings{false, 0, 0, false});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "vinhakierukka: cannot write the window settings " + path_ + ": Not a directory\n");
}

}  // namespace
}  // namespace vk
