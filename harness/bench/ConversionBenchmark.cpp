// The cost of turning the palette screen into window pixels: each conversion path against a memset of the same
// output, and whole frames drawn at the window sizes players use.
#include <benchmark/benchmark.h>

#include <cstring>
#include <random>
#include <vector>

#include "hosts/picture/IndexedPicture.h"
#include "hosts/picture/PictureScaler.h"
#include "hosts/picture/PixelConversion.h"
#include "platform/ScreenState.h"

namespace {

using vk::ConversionPath;

const vk::PixelPalette kPalette = {{0xFF000000, 0xFF0000AA, 0xFF00AA00, 0xFF00AAAA, 0xFFAA0000, 0xFFAA00AA, 0xFFAA5500,
                                    0xFFAAAAAA, 0xFF555555, 0xFF5555FF, 0xFF55FF55, 0xFF55FFFF, 0xFFFF5555, 0xFFFF55FF,
                                    0xFFFFFF55, 0xFFFFFFFF}};

std::vector<std::uint8_t> Indices(std::size_t count) {
  std::mt19937 random(1);
  std::vector<std::uint8_t> indices(count);
  for (auto& index : indices) index = static_cast<std::uint8_t>(random() % 16);
  return indices;
}

// A 640x480 frame (range(0) = 1) or a frame of `scale` times its size each way, of every row widened.
void BM_Convert(benchmark::State& state, ConversionPath path) {
  if (!vk::PathAvailable(path)) {
    state.SkipWithError("not on this processor");
    return;
  }
  const int scale = static_cast<int>(state.range(0));
  const std::size_t width = std::size_t(vk::kScreenWidth) * scale;
  const std::vector<std::uint8_t> frame = Indices(std::size_t(vk::kScreenWidth) * vk::kScreenHeight);
  std::vector<std::uint8_t> widened(width);
  std::vector<std::uint32_t> out(width * vk::kScreenHeight * scale);
  for (auto _ : state) {
    for (int y = 0; y < vk::kScreenHeight; ++y) {
      const std::uint8_t* row = &frame[std::size_t(y) * vk::kScreenWidth];
      std::uint32_t* target = &out[std::size_t(y) * scale * width];
      if (scale == 1) {
        vk::ConvertRow(path, row, width, kPalette, target);
      } else {
        vk::WidenIndices(row, vk::kScreenWidth, scale, widened.data());
        vk::ConvertRow(path, widened.data(), width, kPalette, target);
        for (int copy = 1; copy < scale; ++copy) {
          std::memcpy(target + copy * width, target, width * sizeof(std::uint32_t));
        }
      }
    }
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size() * sizeof(std::uint32_t)));
}

// The yardstick: filling the same output with one value.
void BM_Memset(benchmark::State& state) {
  const int scale = static_cast<int>(state.range(0));
  std::vector<std::uint32_t> out(std::size_t(vk::kScreenWidth) * vk::kScreenHeight * scale * scale);
  for (auto _ : state) {
    std::memset(out.data(), 0x55, out.size() * sizeof(std::uint32_t));
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(std::int64_t(state.iterations()) * std::int64_t(out.size() * sizeof(std::uint32_t)));
}

vk::ScreenState Screen(vk::ScreenMode mode) {
  vk::ScreenState screen;
  screen.mode = mode;
  const std::vector<std::uint8_t> pixels = Indices(screen.pixels.size());
  std::copy(pixels.begin(), pixels.end(), screen.pixels.begin());
  for (std::size_t i = 0; i < screen.text.size(); ++i) {
    screen.text[i] = vk::TextCell{static_cast<std::uint8_t>(i * 7), 7, static_cast<std::uint8_t>(i % 2)};
  }
  return screen;
}

// A whole frame drawn into a window-sized buffer: range(0) x range(1), the picture at 4:3 inside it.
void BM_WholeFrame(benchmark::State& state, vk::ScreenMode mode) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const vk::PixelRect where = vk::FitPicture(width, height);
  vk::IndexedPicture picture;
  picture.Update(Screen(mode));
  vk::PictureScaler scaler;
  std::vector<std::uint32_t> out(std::size_t(width) * height);
  std::vector<vk::RowBand> written;
  for (auto _ : state) {
    scaler.Draw(picture, kPalette, {out.data(), width}, where, true, written);
    benchmark::DoNotOptimize(out.data());
    benchmark::ClobberMemory();
  }
}

// What a game tick at speed 10 changes: the status line is printed anew (same text), the head and tail pixels
// move; the frame finds the changed rows and draws only those.
void BM_TickFrame(benchmark::State& state) {
  const int width = static_cast<int>(state.range(0)), height = static_cast<int>(state.range(1));
  const vk::PixelRect where = vk::FitPicture(width, height);
  vk::ScreenState screen = Screen(vk::ScreenMode::Graphics);
  vk::IndexedPicture picture;
  picture.Update(screen);
  picture.ClearChanged();
  vk::PictureScaler scaler;
  std::vector<std::uint32_t> out(std::size_t(width) * height);
  std::vector<vk::RowBand> written;
  scaler.Draw(picture, kPalette, {out.data(), width}, where, true, written);
  int x = 100;
  for (auto _ : state) {
    screen.pixels[240 * vk::kScreenWidth + x] ^= 6;
    screen.pixels[260 * vk::kScreenWidth + x] ^= 6;
    x = x < 600 ? x + 1 : 100;
    picture.Update(screen);
    scaler.Draw(picture, kPalette, {out.data(), width}, where, false, written);
    picture.ClearChanged();
    benchmark::DoNotOptimize(out.data());
  }
}

BENCHMARK_CAPTURE(BM_Convert, plain, ConversionPath::Plain)->Arg(1)->Arg(2);
BENCHMARK_CAPTURE(BM_Convert, ssse3, ConversionPath::Ssse3)->Arg(1)->Arg(2);
BENCHMARK_CAPTURE(BM_Convert, avx2, ConversionPath::Avx2)->Arg(1)->Arg(2);
BENCHMARK(BM_Memset)->Arg(1)->Arg(2);
BENCHMARK_CAPTURE(BM_WholeFrame, graphics, vk::ScreenMode::Graphics)
    ->Args({640, 480})
    ->Args({1280, 960})
    ->Args({1000, 750})
    ->Args({1920, 1080});
BENCHMARK_CAPTURE(BM_WholeFrame, text, vk::ScreenMode::Text)->Args({640, 480})->Args({1280, 960});
BENCHMARK(BM_TickFrame)->Args({1280, 960})->Args({1920, 1080});

}  // namespace

BENCHMARK_MAIN();
