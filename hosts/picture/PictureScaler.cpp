// Drawing the palette picture at the window's size, row by row, touching only the rows that changed.
#include "hosts/picture/PictureScaler.h"

#include <algorithm>
#include <cstring>
#include <iterator>
#include <tuple>

namespace vk {

// Scales the palette picture into a rectangle of the target and lists the bands that changed
// there. Prepare keeps the sampling tables for one size; Draw then walks the output rows, ScaleRow
// does the horizontal step, and ScaledRow holds two finished source rows for vertical blends and
// repeats. Change marks are read but not cleared, so ClearChanged belongs after Draw. A new
// palette or rectangle marks no row by itself; redrawing for one takes `whole`. JoinBands merges
// two such lists into one.
void PictureScaler::Draw(const IndexedPicture& picture, const PixelPalette& palette, PixelTarget target,
                         PixelRect where, bool whole, std::vector<RowBand>& written) {
  written.clear();
  if (where.width <= 0 || where.height <= 0) return;
  Prepare(picture.Height(), where);
  for (Scaled& slot : scaled_) slot.row = -1;  // the picture may have changed since the last call
  const auto width = static_cast<std::size_t>(width_);
  for (int y = 0; y < height_; ++y) {
    const AxisSample sample = down_[static_cast<std::size_t>(y)];
    const bool blended = sample.weight != 0;
    // A blended output row also depends on the source row below, so a change in either one redraws
    // it.
    if (!whole && !picture.RowChanged(sample.from) && !(blended && picture.RowChanged(sample.from + 1))) continue;
    std::uint32_t* out = target.pixels + static_cast<std::ptrdiff_t>(where.y + y) * target.pitch + where.x;
    // `from` never decreases down the table, so a larger value in the next entry means this source
    // row is finished with.
    const bool lastUse = y + 1 == height_ || down_[static_cast<std::size_t>(y) + 1].from > sample.from;
    if (blended) {
      // The two arguments may be evaluated in either order, so each call names the other's row as
      // the one to keep; neither can overwrite the line the other returned.
      BlendRows(ScaledRow(picture, palette, sample.from, sample.from + 1),
                ScaledRow(picture, palette, sample.from + 1, sample.from), sample.weight, width, out);
    } else if (lastUse && !HasScaled(sample.from)) {
      ScaleRow(picture, palette, sample.from, out);  // no later output row needs this source row
    } else {
      // Each source row is scaled once, into a line of its own, for all the output rows it reaches.
      std::memcpy(out, ScaledRow(picture, palette, sample.from, sample.from + 1), width * sizeof(std::uint32_t));
    }
    int left = 0, right = width_;
    if (!whole) {
      IndexedPicture::Columns changed = picture.ChangedColumns(sample.from);
      if (blended) {
        const IndexedPicture::Columns below = picture.ChangedColumns(sample.from + 1);
        // A row without changes reports left 640 and right 0 after ClearChanged, so it drops out
        // of the union: with 10 to 20 from the other row, the result is 10 to 20.
        changed = {std::min(changed.left, below.left), std::max(changed.right, below.right)};
      }
      std::tie(left, right) = OutputColumns(changed.left, changed.right);
    }
    RowBand* last = written.empty() ? nullptr : &written.back();
    // Consecutive output rows share one band whose columns cover all of theirs: columns 10 to 20
    // followed by 40 to 50 give left 10, width 40.
    if (last != nullptr && last->first + last->count == where.y + y) {
      ++last->count;
      const int end = std::max(last->left + last->width, where.x + right);
      last->left = std::min(last->left, where.x + left);
      last->width = end - last->left;
    } else {
      written.push_back({where.y + y, 1, where.x + left, right - left});
    }
  }
}

void PictureScaler::Prepare(int sourceHeight, PixelRect where) {
  // The tables depend only on sizes, so moving the rectangle without resizing it keeps them.
  if (sourceHeight == sourceHeight_ && where.width == width_ && where.height == height_) return;
  sourceHeight_ = sourceHeight;
  width_ = where.width;
  height_ = where.height;
  // Zero means the width is no whole multiple of the source and ScaleRow must blend; 1920 gives 3.
  // Only the width counts here, as rows are handled through `down_`.
  wholeScale_ = width_ % IndexedPicture::kWidth == 0 ? width_ / IndexedPicture::kWidth : 0;
  const std::vector<AxisSample> across = SampleAxis(IndexedPicture::kWidth, width_);
  acrossFrom_.resize(across.size());
  acrossWeight_.resize(across.size());
  // Split into two arrays so that OutputColumns can binary-search the positions and the blend can
  // take the weights as one plain run.
  for (std::size_t x = 0; x < across.size(); ++x) {
    acrossFrom_[x] = across[x].from;
    acrossWeight_[x] = across[x].weight;
  }
  down_ = SampleAxis(sourceHeight_, height_);
  const auto width = static_cast<std::size_t>(width_);
  widened_.resize(width);
  lefts_.resize(width);
  rights_.resize(width);
  sourcePixels_.resize(IndexedPicture::kWidth + 1);
  for (Scaled& slot : scaled_) slot.pixels.resize(width);
}

// Maps changed source columns `left` to `right` - 1 to the output columns that show them. At 640
// to 960, source column 1 gives output columns 1 and 2: the first blends columns 0 and 1, the
// second shows column 1 alone. When scaling down, a source column that no output column samples
// gives an empty span.
std::pair<int, int> PictureScaler::OutputColumns(int left, int right) const {
  // An output column shows the source column it starts from, and the next one when it blends into it.
  auto first = std::lower_bound(acrossFrom_.begin(), acrossFrom_.end(), std::max(left - 1, 0));
  while (first != acrossFrom_.end() && *first < left &&
         acrossWeight_[static_cast<std::size_t>(first - acrossFrom_.begin())] == 0) {
    ++first;
  }
  const auto end = std::lower_bound(first, acrossFrom_.end(), right);
  return {static_cast<int>(first - acrossFrom_.begin()), static_cast<int>(end - acrossFrom_.begin())};
}

void PictureScaler::ScaleRow(const IndexedPicture& picture, const PixelPalette& palette, int sourceRow,
                             std::uint32_t* out) {
  const std::uint8_t* indices = picture.Row(sourceRow);
  if (wholeScale_ == 1) {
    ConvertRow(indices, IndexedPicture::kWidth, palette, out);
  } else if (wholeScale_ > 1) {
    // Widening happens on one-byte palette numbers, before they become four-byte colours.
    WidenIndices(indices, IndexedPicture::kWidth, wholeScale_, widened_.data());
    ConvertRow(widened_.data(), widened_.size(), palette, out);
  } else {
    ConvertRow(indices, IndexedPicture::kWidth, palette, sourcePixels_.data());
    const std::uint32_t* source = sourcePixels_.data();
    // The pixel after the last stands for it: an unblended last sample may look one further.
    sourcePixels_[IndexedPicture::kWidth] = source[IndexedPicture::kWidth - 1];
    const auto width = static_cast<std::size_t>(width_);
    for (std::size_t x = 0; x < width; ++x) {
      lefts_[x] = source[acrossFrom_[x]];
      rights_[x] = source[acrossFrom_[x] + 1];
    }
    BlendRowsEach(lefts_.data(), rights_.data(), acrossWeight_.data(), width, out);
  }
}

bool PictureScaler::HasScaled(int sourceRow) const {
  return scaled_[0].row == sourceRow || scaled_[1].row == sourceRow;
}

// The returned line stays valid until its slot is refilled, which a later call may do unless it
// names that row as `keptRow`. With rows 4 and 5 held, blending 5 and 6 scales only row 6, over
// row 4. Slots emptied to -1 count as lowest and are filled first.
const std::uint32_t* PictureScaler::ScaledRow(const IndexedPicture& picture, const PixelPalette& palette, int sourceRow,
                                              int keptRow) {
  for (const Scaled& slot : scaled_) {
    if (slot.row == sourceRow) return slot.pixels.data();
  }
  // Rows come in order, so the slot of the lower row is the one not needed again; `keptRow` stays.
  int index = scaled_[0].row <= scaled_[1].row ? 0 : 1;
  if (scaled_[index].row == keptRow) index ^= 1;
  Scaled& slot = scaled_[index];
  ScaleRow(picture, palette, sourceRow, slot.pixels.data());
  slot.row = sourceRow;
  return slot.pixels.data();
}

// Both lists must be ordered by first row, as Draw leaves them, because the merge relies on it.
// The result is ordered too.
void JoinBands(std::vector<RowBand>& into, const std::vector<RowBand>& bands) {
  if (bands.empty()) return;
  if (into.empty()) {
    into = bands;
    return;
  }
  std::vector<RowBand> all;
  all.reserve(into.size() + bands.size());
  std::merge(into.begin(), into.end(), bands.begin(), bands.end(), std::back_inserter(all),
             [](const RowBand& a, const RowBand& b) { return a.first < b.first; });
  into.clear();
  for (const RowBand& band : all) {
    // Bands that overlap or merely touch become one rectangle around both, which may take in
    // columns neither had. Rows 10 to 14 and 12 to 21 join as first 10, count max(5, 12 + 10 - 10)
    // = 12.
    if (!into.empty() && band.first <= into.back().first + into.back().count) {
      RowBand& joined = into.back();
      joined.count = std::max(joined.count, band.first + band.count - joined.first);
      const int end = std::max(joined.left + joined.width, band.left + band.width);
      joined.left = std::min(joined.left, band.left);
      joined.width = end - joined.left;
    } else {
      into.push_back(band);
    }
  }
}

}  // namespace vk
