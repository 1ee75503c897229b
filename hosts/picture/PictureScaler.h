// Drawing the palette picture into a window-sized pixel buffer: whole-pixel widening, then one smooth step.
#pragma once

#include <cstdint>
#include <utility>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PictureFit.h"
#include "hosts/picture/PixelConversion.h"

namespace vk {

// 32-bit pixels of the output, `pitch` pixels from one row to the next.
struct PixelTarget {
  std::uint32_t* pixels = nullptr;
  int pitch = 0;
};

// Output rows first to first + count - 1, and of them the columns left to left + width - 1 (drawn whole or not,
// the rest of those rows shows what it showed before).
struct RowBand {
  int first = 0;
  int count = 0;
  int left = 0;
  int width = 0;
  friend bool operator==(const RowBand&, const RowBand&) = default;
};

// `bands` joined into `into`: both in order, and the result in order with overlapping or touching bands as one
// (over the columns of both).
void JoinBands(std::vector<RowBand>& into, const std::vector<RowBand>& bands);

class PictureScaler {
 public:
  // Draws `picture` into the rectangle `where` of `target`: only the output rows its changed rows reach, or
  // all of them when `whole`. `written` receives the output rows drawn, in order, neighbours joined, each band
  // with the output columns that its changed columns reach.
  void Draw(const IndexedPicture& picture, const PixelPalette& palette, PixelTarget target, PixelRect where, bool whole,
            std::vector<RowBand>& written);

 private:
  void Prepare(int sourceHeight, PixelRect where);
  // The output columns, first and one past the last, that show source columns `left` to `right` - 1.
  std::pair<int, int> OutputColumns(int left, int right) const;
  // One source row at the output's width, into `out`.
  void ScaleRow(const IndexedPicture& picture, const PixelPalette& palette, int sourceRow, std::uint32_t* out);
  // True when the current call has `sourceRow` at the output's width already.
  bool HasScaled(int sourceRow) const;
  // A source row at the output's width, scaled unless it is one of the last two; `keptRow` stays kept.
  const std::uint32_t* ScaledRow(const IndexedPicture& picture, const PixelPalette& palette, int sourceRow,
                                 int keptRow);

  int sourceHeight_ = 0;
  int width_ = 0;
  int height_ = 0;
  int wholeScale_ = 0;                     // the output width in whole multiples of the source width, 0 when it is none
  std::vector<std::uint16_t> acrossFrom_;  // per output column, the source column it starts from
  std::vector<std::uint8_t> acrossWeight_;  // and how far it blends into the next one
  std::vector<AxisSample> down_;
  std::vector<std::uint8_t> widened_;
  std::vector<std::uint32_t> sourcePixels_;
  std::vector<std::uint32_t> lefts_, rights_;  // the two source pixels of each output column
  // The last two source rows scaled in this call.
  struct Scaled {
    int row = -1;
    std::vector<std::uint32_t> pixels;
  };
  Scaled scaled_[2];
};

}  // namespace vk
