// The fill that follows a circle drawn in the fill's colour, seeded at its centre, as each apple and bonus is
// drawn and wiped: the inside of an outline is worked out once for its radius.
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "platform/Raster.h"

namespace vk {

class DiscFills {
 public:
  // Radii beyond this are filled the long way.
  static constexpr long kLargestRadius = 64;

  // Where the outline of `radius` around (x, y) is all of `colour`: colours what RasterFill from (x, y) would
  // colour and gives its box in `box`. False, with nothing changed, when a pixel inside is of the colour already
  // (the fill would stop there), the outline is not wholly on the screen or the radius is not one for this.
  bool Fill(Pixels& pixels, int x, int y, long radius, std::uint8_t colour, PixelBox& box);

 private:
  // A run of pixels inside the outline, in the screen's pixels from the centre's.
  struct Run {
    int offset, length;
    std::uint64_t bytes;  // for a run shorter than a word, the word from its first pixel: 0xFF in its own bytes
  };
  // What a fill from the centre takes inside an outline: its runs and their box, as offsets from the centre.
  struct Inside {
    long radius = -2;  // none yet
    bool closed = false;
    std::vector<Run> runs;
    PixelBox box;
  };
  static void WorkOut(Inside& inside, long radius);

  // Each radius worked out when first filled.
  std::array<Inside, kLargestRadius + 1> insides_{};
};

}  // namespace vk
