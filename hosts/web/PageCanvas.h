// The picture on the page's canvas: drawn at the size it is shown, only its changed rows sent.
#pragma once

#include <cstdint>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PictureFit.h"
#include "hosts/picture/PictureScaler.h"
#include "platform/ScreenState.h"

namespace vk {

class PageCanvas {
 public:
  // Brings the canvas up to `screen`, in an area of the page of `areaWidth` x `areaHeight` device pixels: at the
  // largest whole multiple of 640x480 that fits, or as large as fits at 4:3 in fullscreen or a small area.
  void Present(const ScreenState& screen, int areaWidth, int areaHeight, bool fullscreen);

  // The picture last presented, one RGBA pixel per screen pixel (640x480, or 640x400 for the text screen).
  const std::vector<std::uint32_t>& ShownPicture();
  int ShownHeight() const { return picture_.Height(); }

  // The size the picture is drawn at, in device pixels.
  static PixelRect PictureSize(int areaWidth, int areaHeight, bool fullscreen);

 private:
  IndexedPicture picture_;
  PictureScaler scaler_;
  std::vector<std::uint32_t> output_;
  std::vector<RowBand> written_;
  std::vector<std::uint32_t> shown_;
  int width_ = 0;
  int height_ = 0;
  bool presented_ = false;
};

}  // namespace vk
