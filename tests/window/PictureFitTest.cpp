// The window's size and the picture's place and scales in it.
#include <gtest/gtest.h>

#include "platform/window/PictureFit.h"

namespace vk {
namespace {

// The tighter side decides. 2560 / 640 is 4 but 1440 / 480 is 3, so the scale is 3.
TEST(PictureFit, WindowIsTheLargestWholeMultipleThatFits) {
  EXPECT_EQ(WindowScale(1920, 1080), 2);
  EXPECT_EQ(WindowScale(1920, 1040), 2);
  EXPECT_EQ(WindowScale(2560, 1440), 3);
  EXPECT_EQ(WindowScale(3840, 2160), 4);
  EXPECT_EQ(WindowScale(1280, 720), 1);
  EXPECT_EQ(WindowScale(800, 400), 1);  // never less than one
}

TEST(PictureFit, PictureIsCentredAtFourByThree) {
  EXPECT_EQ(FitPicture(1280, 960), (PixelRect{0, 0, 1280, 960}));
  // Height is the limit here: 1080 * 4 / 3 is 1440 wide, and half of the 480 left over gives the
  // 240 at the left.
  EXPECT_EQ(FitPicture(1920, 1080), (PixelRect{240, 0, 1440, 1080}));
  EXPECT_EQ(FitPicture(1280, 1200), (PixelRect{0, 120, 1280, 960}));
  EXPECT_EQ(FitPicture(1001, 750), (PixelRect{0, 0, 1000, 750}));
  EXPECT_EQ(FitPicture(0, 0), PixelRect{});
}

TEST(PictureFit, UpscaleReachesAtLeastTheDestination) {
  EXPECT_EQ(UpscaleFactors(640, 480, 1280, 960), (ScaleFactors{2, 2}));
  // Each axis is rounded up by itself: 1280 / 640 is exactly 2, while 960 / 400 is 2.4 and becomes
  // 3.
  EXPECT_EQ(UpscaleFactors(640, 400, 1280, 960), (ScaleFactors{2, 3}));  // text rows stretched to 4:3
  EXPECT_EQ(UpscaleFactors(640, 480, 1440, 1080), (ScaleFactors{3, 3}));
  EXPECT_EQ(UpscaleFactors(640, 480, 320, 240), (ScaleFactors{1, 1}));
}

}  // namespace
}  // namespace vk
