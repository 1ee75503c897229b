// The picture on the page's canvas.
#include "hosts/web/PageCanvas.h"

#include "hosts/picture/PixelConversion.h"
#include "hosts/web/PageBridge.h"
#include "platform/Palette.h"

namespace vk {
namespace {

// A canvas's pixels are red, green, blue and alpha bytes in that order: on this little-endian machine, one word.
constexpr std::array<std::uint32_t, 16> RgbaColours() {
  std::array<std::uint32_t, 16> colours{};
  for (std::size_t i = 0; i < colours.size(); ++i) {
    // Alpha fills the top byte and red the lowest: red AA, green 55, blue 00 gives 0xFF0055AA,
    // which lies in memory as AA 55 00 FF.
    colours[i] =
        0xFF000000u | std::uint32_t{kPalette[i].blue} << 16 | std::uint32_t{kPalette[i].green} << 8 | kPalette[i].red;
  }
  return colours;
}
const PixelPalette kRgba{RgbaColours()};

}  // namespace

PageCanvas::Size PageCanvas::CanvasSize(int areaWidth, int areaHeight, bool wholeScale) {
  const PixelRect fit = FitPicture(std::max(areaWidth, 1), std::max(areaHeight, 1));
  // A fit of 1280x960 counts as whole, since 1280 / 640 * 480 is 960; one of 1280x959 does not.
  const bool fitIsWhole = fit.width % kScreenWidth == 0 && fit.width / kScreenWidth * kScreenHeight == fit.height;
  // Here the canvas has one pixel per device pixel, and the scaler does all the enlarging or
  // shrinking.
  if (fit.width < kScreenWidth || fit.height < kScreenHeight || !(wholeScale || fitIsWhole)) {
    return {fit.width, fit.height, fit.width, fit.height};
  }
  const int scale = WindowScale(areaWidth, areaHeight);
  return {kScreenWidth, kScreenHeight, kScreenWidth * scale, kScreenHeight * scale};
}

void PageCanvas::Present(const ScreenState& screen, std::optional<TextCursor> cursor, int areaWidth, int areaHeight,
                         bool wholeScale) {
  picture_.Update(screen, cursor);
  const Size size = CanvasSize(areaWidth, areaHeight, wholeScale);
  // The shown size counts too: going from 2x to 3x redraws every row though the canvas stays
  // 640x480.
  const bool whole = !presented_ || size != size_;
  if (!whole && !picture_.AnyChanged()) return;
  if (whole) {
    size_ = size;
    output_.assign(static_cast<std::size_t>(size_.width) * size_.height, 0);
  }
  presented_ = true;
  scaler_.Draw(picture_, kRgba, {output_.data(), size_.width}, {0, 0, size_.width, size_.height}, whole, written_);
  // The marks are cleared only once drawn; the early return above is taken only when none are set.
  picture_.ClearChanged();
  for (const RowBand& band : written_) {
    // The pointer is to the whole picture, not the band, whose rows are picked by `first`.
    page::ShowRows(output_.data(), size_.width, size_.height, size_.shownWidth, size_.shownHeight, band.first,
                   band.count);
  }
}

// Converted from the unscaled picture, so the area's size has no effect; the next call overwrites
// the returned buffer.
const std::vector<std::uint32_t>& PageCanvas::ShownPicture() {
  const int height = picture_.Height();
  shown_.resize(static_cast<std::size_t>(kScreenWidth) * height);
  for (int y = 0; y < height; ++y)
    ConvertRow(picture_.Row(y), kScreenWidth, kRgba, &shown_[static_cast<std::size_t>(y) * kScreenWidth]);
  return shown_;
}

}  // namespace vk
