// The picture on the page's canvas: drawn at the size it is shown, only its changed rows sent.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PictureFit.h"
#include "hosts/picture/PictureScaler.h"
#include "hosts/picture/TextCursor.h"
#include "platform/ScreenState.h"

namespace vk {

class PageCanvas {
 public:
  // Brings the canvas up to `screen`, in an area of the page of `areaWidth` x `areaHeight` device pixels: as the
  // window scales, as large as fits at 4:3 (sharp to a whole multiple, then smooth to the fit), or with
  // `wholeScale` at the largest whole multiple of 640x480 that fits (an area smaller than that gets the fit).
  void Present(const ScreenState& screen, std::optional<TextCursor> cursor, int areaWidth, int areaHeight,
               bool wholeScale);

  // The canvas's own pixels, and the size it is shown at in device pixels. At a whole multiple the canvas stays
  // 640x480 and the browser widens its pixels (the page asks for crisp ones): each frame then hands the browser
  // a quarter or less of the pixels it would at 2x.
  struct Size {
    int width = 0, height = 0;
    int shownWidth = 0, shownHeight = 0;
    friend bool operator==(const Size&, const Size&) = default;
  };
  static Size CanvasSize(int areaWidth, int areaHeight, bool wholeScale);

  // The picture last presented, one RGBA pixel per screen pixel (640x480, or 640x400 for the text screen).
  const std::vector<std::uint32_t>& ShownPicture();
  int ShownHeight() const { return picture_.Height(); }

 private:
  IndexedPicture picture_;
  PictureScaler scaler_;
  std::vector<std::uint32_t> output_;
  std::vector<RowBand> written_;
  std::vector<std::uint32_t> shown_;
  Size size_;
  bool presented_ = false;
};

}  // namespace vk
