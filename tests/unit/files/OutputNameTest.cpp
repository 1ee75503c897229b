// Which names a dump or a picture may be written under, and the parts they are split into.
#include "hosts/files/OutputName.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace vk {
namespace {

const std::string kInside = "; names stay inside the folder the run started in";

TEST(OutputNameTest, SplitsNamesBeneathTheFolderAndRefusesTheRest) {
  struct Case {
    std::string name;
    std::vector<std::string> folders;  // when written
    std::string file;                  // when written
    std::string why;                   // when refused
  };
  const std::vector<Case> cases{
      {"menu", {}, "menu", ""},
      {"a/b/level.png", {"a", "b"}, "level.png", ""},
      {"./a//b/./c", {"a", "b"}, "c", ""},
      {".bash_profile", {}, ".bash_profile", ""},  // a hidden name is a name; the ending is the caller's
      {"päivä/ö", {"päivä"}, "ö", ""},
      {"a..b/..c", {"a..b"}, "..c", ""},
      {"", {}, "", "is empty"},
      {std::string("x\0y", 3), {}, "", "holds a control character"},
      {"x\n", {}, "", "holds a control character"},
      {"x\x1b]0;t\x07", {}, "", "holds a control character"},
      {"x\x7f", {}, "", "holds a control character"},
      {"x\u0085", {}, "", "holds a control character"},
      {"x\u009b", {}, "", "holds a control character"},
      {"x\xff", {}, "", "is not valid UTF-8"},
      {"x\x9b", {}, "", "is not valid UTF-8"},  // a lone C1 byte, which an 8-bit terminal would act on
      {"/etc/x", {}, "", "would leave the output folder (an absolute path)" + kInside},
      {"..", {}, "", "would leave the output folder (a path through ..)" + kInside},
      {"a/../../x", {}, "", "would leave the output folder (a path through ..)" + kInside},
      {"a/..", {}, "", "would leave the output folder (a path through ..)" + kInside},
      {"a/", {}, "", "names a folder, not a file"},
      {"a/.", {}, "", "names a folder, not a file"},
      {".", {}, "", "names a folder, not a file"},
  };
  for (const Case& c : cases) {
    std::string why;
    const auto split = SplitOutputName(c.name, why);
    if (c.why.empty()) {
      ASSERT_TRUE(split) << c.name << ": " << why;
      EXPECT_EQ(split->folders, c.folders) << c.name;
      EXPECT_EQ(split->file, c.file) << c.name;
    } else {
      EXPECT_FALSE(split) << c.name;
      EXPECT_EQ(why, c.why) << c.name;
    }
  }
}

}  // namespace
}  // namespace vk
