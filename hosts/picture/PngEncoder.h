// A picture in the PNG format, made the same way on every platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vk {

// The PNG file of `rgb`, `width` x `height` pixels of three bytes each, row by row; empty when it cannot be made.
std::string EncodePng(const std::vector<std::uint8_t>& rgb, int width, int height);

}  // namespace vk
