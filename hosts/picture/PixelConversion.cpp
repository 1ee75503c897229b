// Palette numbers to 32-bit pixels: a plain table loop, and byte shuffles that look up 16 or 32 pixels at once.
#include "hosts/picture/PixelConversion.h"

#include <cstring>

#if defined(__x86_64__)
#include <immintrin.h>
// Only x86-64 builds get the shuffle and SSE2 code below. Elsewhere the same functions run their
// plain loops alone, so the two forms must keep giving the same pixels.
#define VK_X86 1
#endif

namespace vk {

namespace {

// Runs on any processor, and also finishes the pixels that ConvertSsse3 has left over. The mask
// keeps every byte inside the sixteen colours: index 0x1F reads colour 15.
void ConvertPlain(const std::uint8_t* indices, std::size_t count, const PixelPalette& palette, std::uint32_t* out) {
  std::size_t i = 0;
  for (; i + 4 <= count; i += 4) {
    out[i] = palette[indices[i] & 15];
    out[i + 1] = palette[indices[i + 1] & 15];
    out[i + 2] = palette[indices[i + 2] & 15];
    out[i + 3] = palette[indices[i + 3] & 15];
  }
  for (; i < count; ++i) out[i] = palette[indices[i] & 15];
}

#ifdef VK_X86

// Must be called only where PathAvailable says yes for Ssse3: the attribute lets the compiler use
// these instructions here without checking the processor.
__attribute__((target("ssse3"))) void ConvertSsse3(const std::uint8_t* indices, std::size_t count,
                                                   const PixelPalette& palette, std::uint32_t* out) {
  // The aligned load relies on the alignas(16) of the palette's planes: each is 16 bytes long, so
  // all four start on a 16-byte boundary.
  const __m128i p0 = _mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(0)));
  const __m128i p1 = _mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(1)));
  const __m128i p2 = _mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(2)));
  const __m128i p3 = _mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(3)));
  const __m128i low4 = _mm_set1_epi8(15);
  std::size_t i = 0;
  for (; i + 16 <= count; i += 16) {
    // The mask is needed, not just tidy: the shuffle gives zero for an index byte with its top bit
    // set, where the plain loop would give palette[index & 15].
    const __m128i index = _mm_and_si128(_mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i)), low4);
    const __m128i b0 = _mm_shuffle_epi8(p0, index);
    const __m128i b1 = _mm_shuffle_epi8(p1, index);
    const __m128i b2 = _mm_shuffle_epi8(p2, index);
    const __m128i b3 = _mm_shuffle_epi8(p3, index);
    // The four byte planes are woven back into pixels: first bytes 0 and 1 of each pixel side by
    // side, and bytes 2 and 3, then those pairs as 16-bit units. Plane 0 lands lowest in memory,
    // which is the low byte of a little-endian word: 0x00AABBCC comes from CC, BB, AA, 00.
    const __m128i low01 = _mm_unpacklo_epi8(b0, b1);
    const __m128i high01 = _mm_unpackhi_epi8(b0, b1);
    const __m128i low23 = _mm_unpacklo_epi8(b2, b3);
    const __m128i high23 = _mm_unpackhi_epi8(b2, b3);
    auto* target = reinterpret_cast<__m128i*>(out + i);
    // In order, the four stores hold pixels 0-3, 4-7, 8-11 and 12-15.
    _mm_storeu_si128(target, _mm_unpacklo_epi16(low01, low23));
    _mm_storeu_si128(target + 1, _mm_unpackhi_epi16(low01, low23));
    _mm_storeu_si128(target + 2, _mm_unpacklo_epi16(high01, high23));
    _mm_storeu_si128(target + 3, _mm_unpackhi_epi16(high01, high23));
  }
  // At most 15 pixels are left here, possibly none.
  ConvertPlain(indices + i, count - i, palette, out + i);
}

// The same steps as ConvertSsse3 on 32 indices at a time; needs a processor with AVX2.
__attribute__((target("avx2"))) void ConvertAvx2(const std::uint8_t* indices, std::size_t count,
                                                 const PixelPalette& palette, std::uint32_t* out) {
  // Each 128-bit lane shuffles on its own, so both lanes get the same table.
  const __m256i p0 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(0))));
  const __m256i p1 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(1))));
  const __m256i p2 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(2))));
  const __m256i p3 = _mm256_broadcastsi128_si256(_mm_load_si128(reinterpret_cast<const __m128i*>(palette.Plane(3))));
  const __m256i low4 = _mm256_set1_epi8(15);
  std::size_t i = 0;
  for (; i + 32 <= count; i += 32) {
    const __m256i index = _mm256_and_si256(_mm256_loadu_si256(reinterpret_cast<const __m256i*>(indices + i)), low4);
    const __m256i b0 = _mm256_shuffle_epi8(p0, index);
    const __m256i b1 = _mm256_shuffle_epi8(p1, index);
    const __m256i b2 = _mm256_shuffle_epi8(p2, index);
    const __m256i b3 = _mm256_shuffle_epi8(p3, index);
    const __m256i low01 = _mm256_unpacklo_epi8(b0, b1);
    const __m256i high01 = _mm256_unpackhi_epi8(b0, b1);
    const __m256i low23 = _mm256_unpacklo_epi8(b2, b3);
    const __m256i high23 = _mm256_unpackhi_epi8(b2, b3);
    // Lane 0 holds pixels 0-15 in these four, lane 1 pixels 16-31: 0-3|16-19, 4-7|20-23, 8-11|24-27, ...
    const __m256i q0 = _mm256_unpacklo_epi16(low01, low23);
    const __m256i q1 = _mm256_unpackhi_epi16(low01, low23);
    const __m256i q2 = _mm256_unpacklo_epi16(high01, high23);
    const __m256i q3 = _mm256_unpackhi_epi16(high01, high23);
    auto* target = reinterpret_cast<__m256i*>(out + i);
    // 0x20 joins the low lanes of its two inputs and 0x31 the high ones, which puts the pixels
    // back in order: 0-7, 8-15, 16-23, 24-31.
    _mm256_storeu_si256(target, _mm256_permute2x128_si256(q0, q1, 0x20));
    _mm256_storeu_si256(target + 1, _mm256_permute2x128_si256(q2, q3, 0x20));
    _mm256_storeu_si256(target + 2, _mm256_permute2x128_si256(q0, q1, 0x31));
    _mm256_storeu_si256(target + 3, _mm256_permute2x128_si256(q2, q3, 0x31));
  }
  // Up to 31 pixels are left: 31 become one round of 16 in ConvertSsse3 and 15 in the plain loop.
  // Every processor with AVX2 also has SSSE3.
  if (i < count) ConvertSsse3(indices + i, count - i, palette, out + i);
}

#endif

// Tried from the widest to the narrowest, so the first hit is the answer.
ConversionPath FindFastestPath() {
  if (PathAvailable(ConversionPath::Avx2)) return ConversionPath::Avx2;
  if (PathAvailable(ConversionPath::Ssse3)) return ConversionPath::Ssse3;
  return ConversionPath::Plain;
}

}  // namespace

bool PathAvailable(ConversionPath path) {
  switch (path) {
    case ConversionPath::Plain: return true;
#ifdef VK_X86
    case ConversionPath::Ssse3: __builtin_cpu_init(); return __builtin_cpu_supports("ssse3");
    case ConversionPath::Avx2: __builtin_cpu_init(); return __builtin_cpu_supports("avx2");
#else
    case ConversionPath::Ssse3:
    case ConversionPath::Avx2: return false;
#endif
  }
  // Reached only by a value that is none of the enumerators.
  return false;
}

ConversionPath FastestPath() {
  // The processor is asked on the first call only; the language makes this initialisation happen
  // once even when threads race to it.
  static const ConversionPath fastest = FindFastestPath();
  return fastest;
}

// The path is taken at its word: on x86-64 the caller must pass one that PathAvailable accepts. On
// other processors every path ends in the plain loop.
void ConvertRow(ConversionPath path, const std::uint8_t* indices, std::size_t count, const PixelPalette& palette,
                std::uint32_t* out) {
#ifdef VK_X86
  if (path == ConversionPath::Avx2) return ConvertAvx2(indices, count, palette, out);
  if (path == ConversionPath::Ssse3) return ConvertSsse3(indices, count, palette, out);
#endif
  (void)path;
  ConvertPlain(indices, count, palette, out);
}

#ifdef VK_X86
namespace {

// Four pixels blended with the 16-bit weights of pixels 0-1 (`weightLow`) and 2-3 (`weightHigh`), each
// weight once for every channel. SSE2, which every x86-64 has.
inline __m128i BlendFour(__m128i from, __m128i to, __m128i weightLow, __m128i weightHigh) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i whole = _mm_set1_epi16(256);
  const auto half = [&](__m128i a, __m128i b, __m128i weight) {
    // At most 255 * 256 in each 16-bit lane: the products and their sum never overflow.
    const __m128i sum = _mm_add_epi16(_mm_mullo_epi16(a, _mm_sub_epi16(whole, weight)), _mm_mullo_epi16(b, weight));
    // The shift must be the logical one: sums reach 65280, which a signed 16-bit lane would take
    // as negative. Dropping the low 8 bits rounds down as BlendPixels does: 10 to 20 at weight 64
    // is (10 * 192 + 20 * 64) >> 8 = 3200 >> 8 = 12.
    return _mm_srli_epi16(sum, 8);
  };
  const __m128i low = half(_mm_unpacklo_epi8(from, zero), _mm_unpacklo_epi8(to, zero), weightLow);
  const __m128i high = half(_mm_unpackhi_epi8(from, zero), _mm_unpackhi_epi8(to, zero), weightHigh);
  // Each lane is 255 at most by now, so the saturating pack changes no value.
  return _mm_packus_epi16(low, high);
}

}  // namespace
#endif

// `weight` runs from 0, which gives `from`, to 256, which gives `to`; beyond that the 256 - weight
// wraps.
void BlendRows(const std::uint32_t* from, const std::uint32_t* to, unsigned weight, std::size_t count,
               std::uint32_t* out) {
  std::size_t i = 0;
#ifdef VK_X86
  const __m128i weights = _mm_set1_epi16(static_cast<short>(weight));
  // Both inputs are loaded before the store at the same place, which is what lets `out` be `from`
  // or `to`.
  for (; i + 4 <= count; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), BlendFour(a, b, weights, weights));
  }
#endif
  for (; i < count; ++i) out[i] = BlendPixels(from[i], to[i], weight);
}

// Weights are bytes, so a pixel never gets all the way to `to`: from 0 to 255 at weight 255 gives
// 254.
void BlendRowsEach(const std::uint32_t* from, const std::uint32_t* to, const std::uint8_t* weights, std::size_t count,
                   std::uint32_t* out) {
  std::size_t i = 0;
#ifdef VK_X86
  const __m128i zero = _mm_setzero_si128();
  for (; i + 4 <= count; i += 4) {
    std::int32_t four;
    // Copies exactly four weights, whatever their alignment, and reads nothing past the end of the
    // array.
    std::memcpy(&four, weights + i, sizeof four);
    // w0 w1 w2 w3 as 16 bits, then each repeated for the four channels of its pixel.
    const __m128i words = _mm_unpacklo_epi8(_mm_cvtsi32_si128(four), zero);
    // Now w0 w0 w1 w1 w2 w2 w3 w3; the 32-bit unpacks below double each pair again, giving four of
    // w0 and w1 in one register, of w2 and w3 in the other.
    const __m128i pairs = _mm_unpacklo_epi16(words, words);
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(to + i));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i),
                     BlendFour(a, b, _mm_unpacklo_epi32(pairs, pairs), _mm_unpackhi_epi32(pairs, pairs)));
  }
#endif
  for (; i < count; ++i) out[i] = BlendPixels(from[i], to[i], weights[i]);
}

// A scale of 1 or less copies the row once. `out` must not overlap `indices`.
void WidenIndices(const std::uint8_t* indices, std::size_t count, int scale, std::uint8_t* out) {
  if (scale <= 1) {
    // An empty row may come with a null pointer, which memcpy must not be given even for zero
    // bytes.
    if (count > 0) std::memcpy(out, indices, count);
    return;
  }
  std::size_t i = 0;
#ifdef VK_X86
  if (scale == 2) {
    // The common window: SSE2, which every x86-64 has, doubles 16 bytes at a time.
    for (; i + 16 <= count; i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(indices + i));
      // Interleaving the bytes with themselves turns a b c into a a b b c c.
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i), _mm_unpacklo_epi8(bytes, bytes));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 2 * i + 16), _mm_unpackhi_epi8(bytes, bytes));
    }
  }
#endif
  // Goes on where the doubling stopped, or does the whole row at other scales. With 20 indices at
  // scale 2, i is 16 and the last four fill bytes 32 to 39.
  for (std::uint8_t* target = out + i * static_cast<std::size_t>(scale); i < count; ++i) {
    for (int copy = 0; copy < scale; ++copy) *target++ = indices[i];
  }
}

}  // namespace vk
