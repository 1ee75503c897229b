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
    colours[i] =
        0xFF000000u | std::uint32_t{kPalette[i].blue} << 16 | std::uint32_t{kPalette[i].green} << 8 | kPalette[i].red;
  }
  return colours;
}
const PixelPalette kRgba{RgbaColours()};

}  // namespace

PixelRect PageCanvas::PictureSize(int areaWidth, int areaHeight, bool fullscreen) {
  if (fullscreen || areaWidth < kScreenWidth || areaHeight < kScreenHeight) {
    PixelRect fit = FitPicture(std::max(areaWidth, 1), std::max(areaHeight, 1));
    fit.x = fit.y = 0;
    return fit;
  }
  const int scale = WindowScale(areaWidth, areaHeight);
  return {0, 0, kScreenWidth * scale, kScreenHeight * scale};
}

void PageCanvas::Present(const ScreenState& screen, int areaWidth, int areaHeight, bool fullscreen) {
  picture_.Update(screen);
  const PixelRect size = PictureSize(areaWidth, areaHeight, fullscreen);
  const bool whole = !presented_ || size.width != width_ || size.height != height_;
  if (!whole && !picture_.AnyChanged()) return;
  if (whole) {
    width_ = size.width;
    height_ = size.height;
    output_.assign(static_cast<std::size_t>(width_) * height_, 0);
  }
  presented_ = true;
  scaler_.Draw(picture_, kRgba, {output_.data(), width_}, {0, 0, width_, height_}, whole, written_);
  picture_.ClearChanged();
  for (const RowBand& band : written_) page::ShowRows(output_.data(), width_, height_, band.first, band.count);
}

const std::vector<std::uint32_t>& PageCanvas::ShownPicture() {
  const int height = picture_.Height();
  shown_.resize(static_cast<std::size_t>(kScreenWidth) * height);
  for (int y = 0; y < height; ++y)
    ConvertRow(picture_.Row(y), kScreenWidth, kRgba, &shown_[static_cast<std::size_t>(y) * kScreenWidth]);
  return shown_;
}

}  // namespace vk
