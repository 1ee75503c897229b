// The window's size and the picture's place and scales in it.
#include <gtest/gtest.h>

#include "hosts/picture/PictureFit.h"

namespace vk {
namespace {

TEST(PictureFit, WindowIsTheLargestWholeMultipleThatFits) {
  EXPECT_EQ(WindowScale(1920, 1080), 2);
  EXPECT_EQ(WindowScale(1920, 1040), 2);
  EXPECT_EQ(WindowScale(2560, 1440), 3);
  EXPECT_EQ(WindowScale(3840, 2160), 4);
  EXPECT_EQ(WindowScale(1280, 720), 1);
  EXPECT_EQ(WindowScale(800, 400), 1);  // never less than one
}

TEST(PictureFit, WindowOpensAtAWholeMultipleOrFitsASmallScreen) {
  const struct {
    int width, height;
    ScaleFactors size;
  } cases[] = {
      {1920, 1080, {1280, 960}}, {1024, 768, {640, 480}}, {640, 480, {640, 480}},
      {320, 200, {267, 200}},  // below 640x480 the window shrinks to fit rather than spill off the screen
      {600, 480, {600, 450}},    {0, 0, {1, 1}},
  };
  for (const auto& c : cases) EXPECT_EQ(OpeningSize(c.width, c.height), c.size) << c.width << "x" << c.height;
}

TEST(PictureFit, WholeNumberScalingKeepsEveryPixelSquare) {
  const struct {
    int sourceWidth, sourceHeight, width, height;
    PixelRect rect;
  } cases[] = {
      {640, 480, 1920, 1080, {320, 60, 1280, 960}},
      {640, 400, 1920, 1080, {320, 140, 1280, 800}},  // the text screen too, at 16:10
      {640, 480, 1279, 959, {319, 239, 640, 480}},
      {640, 480, 1280, 960, {0, 0, 1280, 960}},
      {640, 480, 320, 200, {26, 0, 267, 200}},  // too small for one: scaled down as always
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitWholePicture(c.sourceWidth, c.sourceHeight, c.width, c.height), c.rect)
        << c.sourceWidth << "x" << c.sourceHeight << " in " << c.width << "x" << c.height;
  }
}

TEST(PictureFit, PictureIsCentredAtFourByThree) {
  EXPECT_EQ(FitPicture(1280, 960), (PixelRect{0, 0, 1280, 960}));
  EXPECT_EQ(FitPicture(1920, 1080), (PixelRect{240, 0, 1440, 1080}));
  EXPECT_EQ(FitPicture(1280, 1200), (PixelRect{0, 120, 1280, 960}));
  EXPECT_EQ(FitPicture(1001, 750), (PixelRect{0, 0, 1000, 750}));
  EXPECT_EQ(FitPicture(0, 0), PixelRect{});
}

TEST(PictureFit, UpscaleReachesAtLeastTheDestination) {
  EXPECT_EQ(UpscaleFactors(640, 480, 1280, 960), (ScaleFactors{2, 2}));
  EXPECT_EQ(UpscaleFactors(640, 400, 1280, 960), (ScaleFactors{2, 3}));  // text rows stretched to 4:3
  EXPECT_EQ(UpscaleFactors(640, 480, 1440, 1080), (ScaleFactors{3, 3}));
  EXPECT_EQ(UpscaleFactors(640, 480, 320, 240), (ScaleFactors{1, 1}));
}

TEST(PictureFit, WholeMultiplesSampleEachSourcePixelAlone) {
  for (const int copies : {1, 2, 3}) {
    const std::vector<AxisSample> samples = SampleAxis(480, 480 * copies);
    ASSERT_EQ(samples.size(), std::size_t(480 * copies));
    for (int y = 0; y < 480 * copies; ++y) {
      EXPECT_EQ(samples[std::size_t(y)], (AxisSample{std::uint16_t(y / copies), 0})) << copies << " copies, " << y;
    }
  }
}

TEST(PictureFit, OtherLengthsBlendOnlyWhereTwoSourcePixelsMeet) {
  struct Case {
    int source, output;
  };
  for (const Case c : {Case{400, 480}, Case{400, 960}, Case{640, 1000}, Case{640, 1440}, Case{480, 240}}) {
    const std::vector<AxisSample> samples = SampleAxis(c.source, c.output);
    ASSERT_EQ(samples.size(), std::size_t(c.output));
    const bool enlarged = c.output > c.source;
    if (enlarged) {
      EXPECT_EQ(samples.front(), AxisSample{});
      EXPECT_EQ(samples.back(), (AxisSample{std::uint16_t(c.source - 1), 0}));
    }
    int blended = 0;
    for (std::size_t i = 1; i < samples.size(); ++i) {
      const AxisSample previous = samples[i - 1], sample = samples[i];
      // In order, and a blend always reaches the next pixel, which exists.
      EXPECT_TRUE(sample.from > previous.from || (sample.from == previous.from && sample.weight >= previous.weight))
          << c.source << " to " << c.output << " at " << i;
      if (sample.weight != 0) {
        ++blended;
        EXPECT_LT(sample.from + 1, c.source);
      }
    }
    // Enlarged, at most one blended pixel where each pair of source pixels meets.
    if (enlarged) {
      EXPECT_LE(blended, c.source - 1) << c.source << " to " << c.output;
    }
  }
}

TEST(PictureFit, TextRowsAtFourByThree) {
  // 400 rows shown as 480: the first of each six output rows is row 5n alone.
  const std::vector<AxisSample> samples = SampleAxis(400, 480);
  for (int n = 0; n < 80; ++n) EXPECT_EQ(samples[std::size_t(6 * n)], (AxisSample{std::uint16_t(5 * n), 0})) << n;
}

}  // namespace
}  // namespace vk
