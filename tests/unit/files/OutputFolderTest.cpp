// Files beneath one folder: names resolved without passing a link, and a pair that takes both names or neither.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "hosts/files/OutputFolder.h"
#include "hosts/files/PendingFile.h"

namespace vk {
namespace {

namespace fs = std::filesystem;

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

class OutputFolderTest : public testing::Test {
 protected:
  void SetUp() override {
    // The process number keeps test programs running at the same time out of each other's folders;
    // the removal below clears what an earlier process of the same number left.
    top_ = fs::path(testing::TempDir()) / ("output-folder-" + std::to_string(getpid()));
    fs::remove_all(top_);
    fs::create_directories(top_ / "inside" / "sub");
    fs::create_directories(top_ / "outside");
    fs::create_directory_symlink(top_ / "outside", top_ / "inside" / "away");
    // The target is relative to the folder that holds the link, so this one leads to inside/sub.
    // It never leaves the folder, yet names may not pass it either.
    fs::create_directory_symlink("sub", top_ / "inside" / "near");
  }
  void TearDown() override {
    // The switch is static and outlives the test, so it is put back here, where it happens even
    // after a failed assertion.
    OutputFolder::ResolvePartByPart(false);
    fs::remove_all(top_);
  }
  fs::path top_;
};

TEST_F(OutputFolderTest, ResolvesBeneathTheFolderAndNeverThroughALinkEitherWay) {
  struct Case {
    const char* name;
    const char* why;  // empty where it is found
  };
  // Only the folders before the last part need to exist: sub/x is found although there is no x,
  // while sub/x/y fails because x would have to be a folder. In sub/near/x the link is not met at
  // all, since near lies in inside and not in sub.
  const Case cases[] = {
      {"x", ""},
      {"sub/x", ""},
      {"away/x", "a link on the way, which names may not pass"},
      {"near/x", "a link on the way, which names may not pass"},
      {"sub/near/x", "No such file or directory"},
      {"sub/x/y", "No such file or directory"},
  };
  // Both ways of resolving must agree on the result and on the wording of the reason.
  for (const bool partByPart : {false, true}) {
    OutputFolder::ResolvePartByPart(partByPart);
    OutputFolder folder((top_ / "inside").string());
    for (const Case& c : cases) {
      std::string why;
      const auto found = folder.Find(c.name, why);
      EXPECT_EQ(found.has_value(), c.why[0] == '\0') << c.name << (partByPart ? " part by part" : "");
      EXPECT_EQ(why, c.why) << c.name << (partByPart ? " part by part" : "");
    }
  }
}

// The second rename fails (its name is taken by a folder after the check): the first is undone, and a file it
// replaced is back as it was.
TEST_F(OutputFolderTest, APairWhoseSecondRenameFailsLeavesBothNamesAsTheyWere) {
  const fs::path inside = top_ / "inside";
  // The first round has an old picture to bring back; the second has none, so the undone rename
  // must leave no picture at all.
  for (const bool before : {true, false}) {
    // The round before left a folder with something in it under this name, which a plain remove
    // would not delete.
    fs::remove_all(inside / "pair.txt");
    fs::remove(inside / "pair.pgm");
    if (before) std::ofstream(inside / "pair.pgm") << "the old picture";
    OutputFolder folder(inside.string());
    std::string why;
    const auto place = folder.Find("pair", why);
    ASSERT_TRUE(place) << why;
    {
      // Both pending files live only in this block, so their destructors have run before the
      // folder is examined below.
      PendingFile picture(*place, "pair.pgm"), text(*place, "pair.txt");
      ASSERT_TRUE(picture.Write("a new picture") && text.Write("a new text"));
      // Made after both writes, so that the failure comes in the commit: a file cannot be renamed
      // over a folder.
      fs::create_directories(inside / "pair.txt" / "blocked");
      EXPECT_FALSE(CommitPair(picture, text));
    }
    EXPECT_EQ(fs::exists(inside / "pair.pgm"), before);
    if (before) {
      EXPECT_EQ(Contents(inside / "pair.pgm"), "the old picture");
    }
    EXPECT_TRUE(fs::is_directory(inside / "pair.txt"));
    // No temporary file may stay behind, neither for the new contents nor for the old picture set
    // aside.
    for (const auto& entry : fs::directory_iterator(inside))
      EXPECT_EQ(entry.path().string().find(".partial-"), std::string::npos) << entry.path();
  }
}

}  // namespace
}  // namespace vk
