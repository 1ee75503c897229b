// The arena of each obstacle layout, pixel for pixel, against reviewed copies in golden/layout-N.pgm.
//
// The copies are in the format of a script's `dump` (binary PGM, 640x480, maxval 15, palette numbers as bytes),
// so the usual tools read them. After a reviewed change to the arena or the layouts, rewrite them with
//   VK_UPDATE_GOLDEN=1 ./vk_unit_tests --gtest_filter='ArenaGolden.*'
// and look at every one before committing, e.g. as a PNG made outside the tree with
//   convert tests/unit/game/golden/layout-1.pgm -depth 8 /tmp/layout-1.png
// (ImageMagick scales maxval 15 to 255: black 0, blue 17, light grey 119, light blue 153).
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "game/Arena.h"
#include "platform/Machine.h"
#include "tests/unit/TestBackend.h"

namespace vk::test {
namespace {

// From the build, not __FILE__, which a build that maps source paths away (Debian's) leaves relative.
const std::filesystem::path kGoldenFolder = VK_ARENA_GOLDEN_FOLDER;
const std::string kPgmHeader = "P5\n640 480\n15\n";

std::string ArenaPgm(int layout) {
  TestBackend backend;
  Machine machine(backend);
  machine.SetScreenMode(ScreenMode::Graphics);
  DrawArena(machine, static_cast<float>(layout));
  std::string pgm = kPgmHeader;
  const auto& pixels = machine.Screen().pixels;
  pgm.append(reinterpret_cast<const char*>(pixels.data()), pixels.size());
  return pgm;
}

std::string ReadFile(const std::filesystem::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

TEST(ArenaGolden, EachLayoutDrawsItsReviewedArena) {
  const bool update = std::getenv("VK_UPDATE_GOLDEN") != nullptr;
  for (int layout = 1; layout <= 10; ++layout) {
    const std::string actual = ArenaPgm(layout);
    const std::filesystem::path golden = kGoldenFolder / ("layout-" + std::to_string(layout) + ".pgm");
    if (update) {
      std::ofstream(golden, std::ios::binary | std::ios::trunc) << actual;
      continue;
    }
    const std::string expected = ReadFile(golden);
    ASSERT_FALSE(expected.empty()) << "no golden copy " << golden;
    if (actual == expected) continue;
    const std::string kept = "layout-" + std::to_string(layout) + ".actual.pgm";
    std::ofstream(kept, std::ios::binary | std::ios::trunc) << actual;
    std::size_t first = 0;
    while (first < actual.size() && first < expected.size() && actual[first] == expected[first]) ++first;
    const std::size_t pixel = first >= kPgmHeader.size() ? first - kPgmHeader.size() : 0;
    ADD_FAILURE() << "layout " << layout << " differs from " << golden << " first at pixel (" << pixel % 640 << ", "
                  << pixel / 640 << "); what was drawn is in " << kept;
  }
}

}  // namespace
}  // namespace vk::test
