// Opening the window and drawing the machine's screen into it.
#include "platform/window/WindowDisplay.h"

#include <string_view>

#include "platform/Picture.h"
#include "platform/window/PictureFit.h"
#include "platform/window/SdlFailure.h"

namespace vk {

namespace {

constexpr const char* kTitle = "Vinhakierukka";
constexpr int kDefaultRefreshRate = 60;

// Room for the window on the desktop it opens on, title bar and panels left out where the system says so.
SDL_Rect UsableArea() {
  SDL_Rect area{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) area = {0, 0, mode.w, mode.h};
  }
  return area;
}

// True when the renderer draws with OpenGL that the processor rasterises (Mesa's llvmpipe, as under Xvfb or in
// a virtual machine without a GPU): SDL's software renderer then shows the same frames for a quarter of the
// processor time.
bool IsCpuRasterisedGl(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0 || std::string_view(info.name).find("opengl") != 0) return false;
  using GetString = const unsigned char* (*)(unsigned int);
  constexpr unsigned int kGlRenderer = 0x1F01;
  // The renderer's GL context is current right after it is made.
  const auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
  if (getString == nullptr) return false;
  const unsigned char* name = getString(kGlRenderer);
  if (name == nullptr) return false;
  const std::string_view rendererName(reinterpret_cast<const char*>(name));
  for (const std::string_view software : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"}) {
    if (rendererName.find(software) != std::string_view::npos) return true;
  }
  return false;
}

}  // namespace

WindowDisplay::WindowDisplay() {
  const SDL_Rect area = UsableArea();
  const int scale = WindowScale(area.w, area.h);
  window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, kScreenWidth * scale,
                                 kScreenHeight * scale,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) FailWithSdlError("open the window");
  SDL_SetWindowMinimumSize(window_.get(), kScreenWidth / 2, kScreenHeight / 2);

  // Should SDL end up with its software renderer (no usable GPU driver), its window surface goes straight to
  // the display (MIT-SHM on X11) instead of through another GL texture: that halves the cost of a frame.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) FailWithSdlError("draw in the window");
  // A renderer the player chose (SDL_RENDER_DRIVER) is kept as it is.
  if (SDL_GetHint(SDL_HINT_RENDER_DRIVER) == nullptr && IsCpuRasterisedGl(renderer_.get())) {
    renderer_.reset();  // a window takes one renderer at a time
    renderer_.reset(SDL_CreateRenderer(window_.get(), -1, SDL_RENDERER_SOFTWARE));
    if (!renderer_) renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
    if (!renderer_) FailWithSdlError("draw in the window");
  }
  SDL_RendererInfo info;
  canUpscale_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;

  // Black until the program shows its first screen.
  SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
  SDL_RenderClear(renderer_.get());
  SDL_RenderPresent(renderer_.get());
  // Shown only now: choosing the renderer may have made the window anew.
  SDL_ShowWindow(window_.get());
}

void WindowDisplay::Show(const ScreenState& screen) {
  RenderPicture(screen, pixels_);
  const int width = PictureWidth(screen);
  const int height = PictureHeight(screen);
  SDL_Texture* source = SourceTexture(screen.mode);
  if (SDL_UpdateTexture(source, nullptr, pixels_.data(), width * static_cast<int>(sizeof(std::uint32_t))) != 0) {
    FailWithSdlError("update the picture");
  }
  Compose(source, width, height);
}

void WindowDisplay::ToggleFullscreen() {
  const bool fullscreen = (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
  // A display that cannot go full screen keeps the window as it is; the game goes on.
  SDL_SetWindowFullscreen(window_.get(), fullscreen ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP);
}

void WindowDisplay::ResetTextures() {
  graphicsTexture_.reset();
  textTexture_.reset();
  upscaled_.reset();
  upscaledWidth_ = upscaledHeight_ = 0;
}

int WindowDisplay::RefreshRate() const {
  SDL_DisplayMode mode;
  if (SDL_GetWindowDisplayMode(window_.get(), &mode) == 0 && mode.refresh_rate > 0) return mode.refresh_rate;
  return kDefaultRefreshRate;
}

SDL_Texture* WindowDisplay::SourceTexture(ScreenMode mode) {
  const bool graphics = mode == ScreenMode::Graphics;
  SdlTexture& texture = graphics ? graphicsTexture_ : textTexture_;
  if (!texture) {
    texture.reset(SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STREAMING,
                                    kScreenWidth, graphics ? kScreenHeight : kTextRows * kCellHeight));
    if (!texture) FailWithSdlError("make the picture's texture");
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
  }
  return texture.get();
}

SDL_Texture* WindowDisplay::UpscaleTarget(int width, int height) {
  if (!upscaled_ || upscaledWidth_ != width || upscaledHeight_ != height) {
    upscaled_.reset(
        SDL_CreateTexture(renderer_.get(), SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, width, height));
    if (!upscaled_) FailWithSdlError("make the scaling texture");
    SDL_SetTextureScaleMode(upscaled_.get(), SDL_ScaleModeLinear);
    upscaledWidth_ = width;
    upscaledHeight_ = height;
  }
  return upscaled_.get();
}

void WindowDisplay::Compose(SDL_Texture* source, int sourceWidth, int sourceHeight) {
  SDL_Renderer* renderer = renderer_.get();
  int outputWidth = 0;
  int outputHeight = 0;
  if (SDL_GetRendererOutputSize(renderer, &outputWidth, &outputHeight) != 0) {
    FailWithSdlError("measure the window");
  }
  const PixelRect fit = FitPicture(outputWidth, outputHeight);
  if (fit.width == 0 || fit.height == 0) return;  // minimised: nothing to show
  const SDL_Rect destination{fit.x, fit.y, fit.width, fit.height};
  const ScaleFactors factors = UpscaleFactors(sourceWidth, sourceHeight, fit.width, fit.height);
  const bool exact = sourceWidth * factors.x == fit.width && sourceHeight * factors.y == fit.height;

  SDL_Texture* shown = source;
  if (!exact && canUpscale_) {
    // Nearest-neighbour to whole multiples at least the destination's size, then one smooth step down: the
    // cells stay sharp and evenly sized at any window size.
    shown = UpscaleTarget(sourceWidth * factors.x, sourceHeight * factors.y);
    SDL_SetRenderTarget(renderer, shown);
    SDL_RenderCopy(renderer, source, nullptr, nullptr);
    SDL_SetRenderTarget(renderer, nullptr);
  }
  SDL_SetRenderDrawColor(renderer, 0, 0, 0, 255);
  SDL_RenderClear(renderer);
  SDL_RenderCopy(renderer, shown, nullptr, &destination);
  SDL_RenderPresent(renderer);
}

}  // namespace vk
