// PNG pictures through stb_image_write: one header-only encoder, the same bytes on Linux and Windows, and no
// library for the programs to carry.
#include "hosts/picture/PngEncoder.h"

#ifdef VK_HAVE_PNG
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_IMAGE_WRITE_STATIC
#define STBI_WRITE_NO_STDIO
#include <stb_image_write.h>
#endif

namespace vk {

std::string EncodePng(const std::vector<std::uint8_t>& rgb, int width, int height) {
#ifdef VK_HAVE_PNG
  std::string png;
  const auto append = [](void* context, void* data, int size) {
    static_cast<std::string*>(context)->append(static_cast<const char*>(data), static_cast<std::size_t>(size));
  };
  if (rgb.size() != static_cast<std::size_t>(width) * static_cast<std::size_t>(height) * 3) return {};
  if (stbi_write_png_to_func(append, &png, width, height, 3, rgb.data(), width * 3) == 0) return {};
  return png;
#else
  // The page writes no pictures.
  static_cast<void>(rgb);
  static_cast<void>(width);
  static_cast<void>(height);
  return {};
#endif
}

}  // namespace vk
