// Palette numbers to 32-bit pixels of the window's own format, a row at a time, as fast as the processor allows.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

namespace vk {

// The sixteen colours as pixels of the output's format (whatever its byte order, a pixel is one 32-bit word),
// and the same split into one 16-byte table for each byte of a pixel, for the shuffles that look up many at once.
class PixelPalette {
 public:
  constexpr PixelPalette() = default;
  // Implicit: a palette is its sixteen pixels.
  constexpr PixelPalette(const std::array<std::uint32_t, 16>& colours) : colours_(colours) {
    for (std::size_t colour = 0; colour < 16; ++colour) {
      for (std::size_t byte = 0; byte < 4; ++byte) {
        planes_[byte][colour] = static_cast<std::uint8_t>(colours[colour] >> (8 * byte));
      }
    }
  }

  constexpr std::uint32_t operator[](std::size_t colour) const { return colours_[colour]; }
  // Byte `byte` (0 the lowest) of each of the sixteen pixels.
  const std::uint8_t* Plane(std::size_t byte) const { return planes_[byte].data(); }

 private:
  std::array<std::uint32_t, 16> colours_{};
  alignas(16) std::array<std::array<std::uint8_t, 16>, 4> planes_{};
};

// The ways a row can be converted; all give the same pixels. Only the plain loop exists off x86-64.
enum class ConversionPath { Plain, Ssse3, Avx2 };

// True when this processor can run `path`.
bool PathAvailable(ConversionPath path);
// The fastest path this processor runs, found once.
ConversionPath FastestPath();

// out[i] = palette[indices[i] & 15] for i < count.
void ConvertRow(ConversionPath path, const std::uint8_t* indices, std::size_t count, const PixelPalette& palette,
                std::uint32_t* out);
inline void ConvertRow(const std::uint8_t* indices, std::size_t count, const PixelPalette& palette,
                       std::uint32_t* out) {
  ConvertRow(FastestPath(), indices, count, palette, out);
}

// Each of `count` indices `scale` times over, into `out` (count * scale bytes): a row made wider by whole pixels.
void WidenIndices(const std::uint8_t* indices, std::size_t count, int scale, std::uint8_t* out);

// The colour `weight`/256 of the way from `from` to `to`, each 8-bit channel on its own: per channel
// (from * (256 - weight) + to * weight) / 256, rounded down.
inline std::uint32_t BlendPixels(std::uint32_t from, std::uint32_t to, unsigned weight) {
  const std::uint32_t keep = 256 - weight;
  const std::uint32_t redBlue = ((from & 0x00FF00FFu) * keep + (to & 0x00FF00FFu) * weight) >> 8;
  const std::uint32_t greenAlpha = ((from >> 8 & 0x00FF00FFu) * keep + (to >> 8 & 0x00FF00FFu) * weight) >> 8;
  return (redBlue & 0x00FF00FFu) | (greenAlpha & 0x00FF00FFu) << 8;
}

// out[i] = BlendPixels(from[i], to[i], weight), for i < count; `out` may be `from` or `to`.
void BlendRows(const std::uint32_t* from, const std::uint32_t* to, unsigned weight, std::size_t count,
               std::uint32_t* out);
// out[i] = BlendPixels(from[i], to[i], weights[i]), for i < count.
void BlendRowsEach(const std::uint32_t* from, const std::uint32_t* to, const std::uint8_t* weights, std::size_t count,
                   std::uint32_t* out);

}  // namespace vk
