// How large the window opens: the remembered size, or on a first start the largest that fits with its frame.
#include <gtest/gtest.h>

#include "hosts/shell/WindowChoices.h"

namespace vk {
namespace {

// With no remembered size the frame comes off the room before the 4:3 picture is fitted: 1366x768
// less 2x25 leaves 1364x743, and 743 * 4 / 3 is 990.67, taken as 991.
TEST(WindowChoices, FirstWindowIsTheLargestThatFitsWithItsFrame) {
  // Whole scaling picks a multiple of 640x480, but falls back to the plain fit when not even 1x
  // has room, as in 320x200.
  const WindowSettings smooth{}, whole{.wholeScale = true};
  const WindowSettings remembered{.width = 800, .height = 600, .wholeScale = true};
  // A remembered size is cut to the room one side at a time, keeping neither 4:3 nor space for the
  // frame.
  const WindowSettings tooLarge{.width = 1600, .height = 1200};
  const struct {
    const char* what;
    WindowSettings choices;
    int roomWidth, roomHeight, frameWidth, frameHeight;
    ScaleFactors size;
  } cases[] = {
      {"no window manager", smooth, 1366, 768, 0, 0, {1024, 768}},
      {"a title bar and edges", smooth, 1366, 768, 2, 25, {991, 743}},
      {"a tall screen", smooth, 1280, 1024, 2, 25, {1278, 959}},
      {"whole numbers", whole, 1920, 1080, 2, 25, {1280, 960}},
      {"whole numbers, 2x with the frame too wide", whole, 1280, 1024, 2, 25, {640, 480}},
      {"whole numbers on a small screen", whole, 1366, 768, 0, 0, {640, 480}},
      {"a screen smaller than the picture", whole, 320, 200, 0, 0, {267, 200}},
      {"a frame larger than the room", smooth, 10, 10, 20, 30, {1, 1}},
      {"the remembered size wins", remembered, 1920, 1080, 2, 25, {800, 600}},
      {"cut down to another screen", tooLarge, 1366, 768, 2, 25, {1366, 768}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(OpeningWindowSize(c.choices, c.roomWidth, c.roomHeight, c.frameWidth, c.frameHeight), c.size) << c.what;
  }
}

}  // namespace
}  // namespace vk
