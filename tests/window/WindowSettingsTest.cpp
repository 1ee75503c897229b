// The window's remembered choices: where they are kept, written and read back, and bad files ignored.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "hosts/window/WindowSettings.h"

namespace vk {
namespace {

// A file that cannot be opened reads as no text, so a missing file shows up as a failed comparison
// in the caller.
std::string ReadAll(const std::string& path) {
  std::ifstream file(path);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// Each test works in a temporary folder of its own. The two folders between it and the settings
// file do not exist at first, so a test that places something at the path by hand must make them,
// or let a Save do it.
class WindowSettingsFile : public ::testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/vk-settings-XXXXXX";
    // mkdtemp writes the chosen name over the X's, so the pattern has to be a writable array, and
    // is copied to folder_ only afterwards.
    ASSERT_NE(mkdtemp(pattern), nullptr);
    folder_ = pattern;
    path_ = folder_ + "/config/vinhakierukka/window.conf";
  }
  void TearDown() override { std::filesystem::remove_all(folder_); }

  // What a load says on stderr, and what it finds.
  std::string LoadWarning(WindowSettings& loaded) {
    testing::internal::CaptureStderr();
    // A new SettingsFile for each load, so that a warning already given by an earlier one cannot
    // hide this one's.
    loaded = SettingsFile(path_).Load();
    return testing::internal::GetCapturedStderr();
  }

  std::string folder_, path_;
};

TEST(WindowSettings, KeptUnderTheConfigFolder) {
  EXPECT_EQ(SettingsPath("/x/conf", "/home/p"), "/x/conf/vinhakierukka/window.conf");
  EXPECT_EQ(SettingsPath(nullptr, "/home/p"), "/home/p/.config/vinhakierukka/window.conf");
  EXPECT_EQ(SettingsPath("", "/home/p"), "/home/p/.config/vinhakierukka/window.conf");
  // A relative config folder is passed over just like a missing one; otherwise the file's place
  // would depend on the working directory.
  EXPECT_EQ(SettingsPath("relative", "/home/p"), "/home/p/.config/vinhakierukka/window.conf");
  EXPECT_EQ(SettingsPath(nullptr, nullptr), "");
  EXPECT_EQ(SettingsPath(nullptr, ""), "");
}

// Parsing is all or nothing: a good first line does not survive a bad second one. Blank lines,
// comments, spaces around the parts and a carriage return at the end are accepted.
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
      {"size = 99999999999x600\n", "line 1 is not understood"},
  };
  for (const auto& c : cases) {
    std::string problem;
    const auto settings = ParseSettings(c.text, problem);
    // Settings and a problem exclude each other: exactly one of the two comes back.
    EXPECT_EQ(settings.has_value(), *c.problem == '\0') << c.text;
    EXPECT_EQ(problem, c.problem) << c.text;
  }
}

// A side that is merely too large is cut to the limit, unlike the eleven-digit one above, which is
// refused. The other side keeps its value, so the proportions may change.
TEST(WindowSettings, SizesBeyondTheLargestAreTakenAsIt) {
  std::string problem;
  const auto read = ParseSettings("size = 23171x600\n", problem);
  ASSERT_TRUE(read.has_value()) << problem;
  EXPECT_EQ(read->width, kLargestRememberedSide);
  EXPECT_EQ(read->height, 600);
  // Writing applies the same limit as reading, here to the height: 23171 becomes 8192.
  EXPECT_NE(FormatSettings(WindowSettings{false, 600, 23171, false}).find("size = 600x8192\n"), std::string::npos);
}

TEST_F(WindowSettingsFile, WrittenAndReadBack) {
  const WindowSettings chosen{true, 1000, 750, true};
  testing::internal::CaptureStderr();
  SettingsFile(path_).Save(chosen);
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  // The comparison starts after the first newline, so the wording of the file's first line is free
  // to change.
  EXPECT_EQ(ReadAll(path_).substr(ReadAll(path_).find('\n') + 1),
            "fullscreen = yes\nsize = 1000x750\nwhole-number-scaling = yes\n");
  WindowSettings loaded;
  EXPECT_EQ(LoadWarning(loaded), "");
  EXPECT_EQ(loaded, chosen);
}

TEST_F(WindowSettingsFile, MissingIsAFirstStartAndSaysNothing) {
  // Starts from values that differ from the defaults, to show that Load really resets them.
  WindowSettings loaded{true, 1, 1, true};
  EXPECT_EQ(LoadWarning(loaded), "");
  EXPECT_EQ(loaded, WindowSettings{});
}

TEST_F(WindowSettingsFile, MalformedOrUnreadableIsIgnoredWithOneLine) {
  // This save is here to make the folders; an ofstream would not create them.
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
  // A plain file in the middle of the path makes everything below it fail with "Not a directory",
  // even when the tests run as root, where a permission bit would not stop the write.
  std::ofstream(folder_ + "/config/vinhakierukka") << "a file where the folder should be";
  SettingsFile file(path_);
  testing::internal::CaptureStderr();
  file.Save(WindowSettings{true, 0, 0, false});
  // The choices differ from the first save's, so there is something new to write, and still the
  // same object does not repeat its warning.
  file.Save(WindowSettings{false, 0, 0, false});
  const std::string said = testing::internal::GetCapturedStderr();
  EXPECT_EQ(said, "vinhakierukka: cannot write the window settings " + path_ + ": Not a directory\n");
}

TEST_F(WindowSettingsFile, ANamedPipeIsNotWaitedForNorWrittenOver) {
  SettingsFile(path_).Save(WindowSettings{});
  std::remove(path_.c_str());
  ASSERT_EQ(mkfifo(path_.c_str(), 0644), 0);  // nobody ever writes to it: a blocking open would wait for ever
  SettingsFile file(path_);
  testing::internal::CaptureStderr();
  EXPECT_EQ(file.Load(), WindowSettings{});
  // After refusing the pipe in Load, the same object must also leave it alone in Save, and without
  // a second line on stderr.
  file.Save(WindowSettings{true, 800, 600, false});
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "vinhakierukka: ignoring the window settings " + path_ + ": not a regular file\n");
  struct stat status {};
  // lstat shows what is at the path itself. Had Save renamed a new file over it, this would be a
  // regular file.
  EXPECT_TRUE(lstat(path_.c_str(), &status) == 0 && S_ISFIFO(status.st_mode));
}

TEST_F(WindowSettingsFile, APlantedLinkAtTheOldTemporaryNameIsNeverFollowed) {
  SettingsFile(path_).Save(WindowSettings{});
  const std::string victim = folder_ + "/victim";
  std::ofstream(victim) << "precious\n";
  // Opening this name for writing in the ordinary way would follow the link and empty the victim
  // file.
  ASSERT_EQ(symlink(victim.c_str(), (path_ + ".partial").c_str()), 0);
  testing::internal::CaptureStderr();
  SettingsFile(path_).Save(WindowSettings{true, 0, 0, false});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  EXPECT_EQ(ReadAll(victim), "precious\n");
  EXPECT_NE(ReadAll(path_).find("fullscreen = yes\n"), std::string::npos);
  // Nothing else is left in the folder: the planted link, the file, no temporary.
  std::string listing;
  // The -A makes ls list hidden names too, so a temporary file starting with a dot would be
  // noticed.
  std::FILE* ls = popen(("ls -A " + folder_ + "/config/vinhakierukka").c_str(), "r");
  char line[256];
  while (ls != nullptr && std::fgets(line, sizeof line, ls) != nullptr) listing += line;
  if (ls != nullptr) pclose(ls);
  EXPECT_EQ(listing, "window.conf\nwindow.conf.partial\n");
}

TEST_F(WindowSettingsFile, ALinkedFileStaysALinkAndItsTargetIsKeptUpToDate) {
  const std::string dotfiles = folder_ + "/dotfiles";
  ASSERT_EQ(mkdir(dotfiles.c_str(), 0755), 0);
  std::ofstream(dotfiles + "/window.conf") << "size = 700x500\n";
  // A mode unlike the usual 0644, so that a target replaced by a newly made file with default
  // permissions would be caught below.
  ASSERT_EQ(chmod((dotfiles + "/window.conf").c_str(), 0600), 0);
  SettingsFile(path_).Save(WindowSettings{});  // makes the folders
  std::remove(path_.c_str());
  ASSERT_EQ(symlink((dotfiles + "/window.conf").c_str(), path_.c_str()), 0);
  SettingsFile file(path_);
  testing::internal::CaptureStderr();
  // Read through the link; the two choices the file does not mention keep their defaults.
  EXPECT_EQ(file.Load(), (WindowSettings{false, 700, 500, false}));
  file.Save(WindowSettings{false, 900, 700, true});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
  struct stat status {};
  // lstat examines the link and the later stat its target: Save must update the second without
  // replacing the first by a regular file.
  ASSERT_EQ(lstat(path_.c_str(), &status), 0);
  EXPECT_TRUE(S_ISLNK(status.st_mode));
  ASSERT_EQ(stat((dotfiles + "/window.conf").c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0600u);
  EXPECT_NE(ReadAll(dotfiles + "/window.conf").find("size = 900x700\n"), std::string::npos);

  // A link that leads nowhere is left as it is, with one line.
  std::remove((dotfiles + "/window.conf").c_str());
  // A new object, since the earlier one has already loaded and saved through the link while its
  // target existed.
  SettingsFile dangling(path_);
  testing::internal::CaptureStderr();
  EXPECT_EQ(dangling.Load(), WindowSettings{});
  // The failed Load has already spoken for this object, so Save adds no line of its own.
  dangling.Save(WindowSettings{true, 0, 0, false});
  EXPECT_EQ(testing::internal::GetCapturedStderr(), "vinhakierukka: cannot read the window settings " + path_ +
                                                        ": its link leads nowhere (No such file or directory)\n");
  EXPECT_TRUE(lstat(path_.c_str(), &status) == 0 && S_ISLNK(status.st_mode));
  // The target must still be missing: Save may not create a file where the broken link points.
  EXPECT_NE(stat((dotfiles + "/window.conf").c_str(), &status), 0);
}

}  // namespace
}  // namespace vk
