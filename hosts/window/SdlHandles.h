// Owning handles for the SDL objects of the window, each freed by its own SDL function.
#pragma once

#include <SDL.h>

#include <memory>

namespace vk {

// Ties each kind of SDL object to the call that frees it, so that the unique_ptr aliases below
// release it on reset or destruction; an empty handle calls nothing.
struct SdlWindowDeleter {
  void operator()(SDL_Window* window) const { SDL_DestroyWindow(window); }
};
// SDL frees a renderer's textures along with it, so their handles must be emptied first.
struct SdlRendererDeleter {
  void operator()(SDL_Renderer* renderer) const { SDL_DestroyRenderer(renderer); }
};
struct SdlTextureDeleter {
  void operator()(SDL_Texture* texture) const { SDL_DestroyTexture(texture); }
};

struct SdlSurfaceDeleter {
  void operator()(SDL_Surface* surface) const { SDL_FreeSurface(surface); }
};
// SDL counts the opens of a controller; this gives back one.
struct SdlGameControllerDeleter {
  void operator()(SDL_GameController* controller) const { SDL_GameControllerClose(controller); }
};

using SdlWindow = std::unique_ptr<SDL_Window, SdlWindowDeleter>;
using SdlRenderer = std::unique_ptr<SDL_Renderer, SdlRendererDeleter>;
using SdlTexture = std::unique_ptr<SDL_Texture, SdlTextureDeleter>;
using SdlSurface = std::unique_ptr<SDL_Surface, SdlSurfaceDeleter>;
using SdlGameController = std::unique_ptr<SDL_GameController, SdlGameControllerDeleter>;

}  // namespace vk
