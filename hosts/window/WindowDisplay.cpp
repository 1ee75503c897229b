// Opening the window and drawing the machine's screen into it, on the window's pixels or through a GPU texture.
#include "hosts/window/WindowDisplay.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <span>
#include <string_view>

#include "hosts/picture/PictureFit.h"
#include "hosts/shell/WindowChoices.h"
#include "hosts/window/GpuProbe.h"
#include "hosts/window/SdlFailure.h"
#include "platform/Palette.h"

namespace vk {

namespace {

constexpr const char* kTitle = "Vinhakierukka";
constexpr int kDefaultRefreshRate = 60;
// At most this many rectangles go to the display for one frame; beyond it, the bands so far are joined.
constexpr std::size_t kMaxUpdateRects = 8;
// Changed bands closer than this many rows go as one: a rectangle costs the display more than a few rows.
constexpr int kJoinGap = 16;

// Room for the window on the desktop it opens on, title bar and panels left out where the system says so.
SDL_Rect UsableArea() {
  SDL_Rect area{0, 0, kScreenWidth, kScreenHeight};
  if (SDL_GetDisplayUsableBounds(0, &area) != 0) {
    SDL_DisplayMode mode;
    if (SDL_GetDesktopDisplayMode(0, &mode) == 0) area = {0, 0, mode.w, mode.h};
  }
  return area;
}

// True when the renderer draws with OpenGL that the processor rasterises (Mesa's llvmpipe, as in a virtual
// machine without a GPU): drawing on the window's own pixels is then cheaper.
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

bool IsSoftwareRenderer(SDL_Renderer* renderer) {
  SDL_RendererInfo info;
  return SDL_GetRendererInfo(renderer, &info) == 0 && (info.flags & SDL_RENDERER_SOFTWARE) != 0;
}

bool Is32Bit(std::uint32_t format) {
  return !SDL_ISPIXELFORMAT_FOURCC(format) && SDL_BYTESPERPIXEL(format) == 4 && !SDL_ISPIXELFORMAT_INDEXED(format);
}

PixelPalette MapPalette(const SDL_PixelFormat* format) {
  std::array<std::uint32_t, 16> palette{};
  for (std::size_t colour = 0; colour < palette.size(); ++colour) {
    const Rgb& rgb = kPalette[colour];
    palette[colour] = SDL_MapRGB(format, rgb.red, rgb.green, rgb.blue);
  }
  return palette;
}

PixelPalette MapPalette(std::uint32_t formatName) {
  SDL_PixelFormat* format = SDL_AllocFormat(formatName);
  if (format == nullptr) FailWithSdlError("describe the picture's pixels");
  const PixelPalette palette = MapPalette(format);
  SDL_FreeFormat(format);
  return palette;
}

// The window's own pixel format when the renderer takes it, so that uploading needs no conversion.
std::uint32_t TextureFormat(SDL_Window* window, SDL_Renderer* renderer) {
  const std::uint32_t windowFormat = SDL_GetWindowPixelFormat(window);
  SDL_RendererInfo info;
  if (SDL_GetRendererInfo(renderer, &info) != 0) return SDL_PIXELFORMAT_ARGB8888;
  const auto formats = std::span(info.texture_formats, info.num_texture_formats);
  if (Is32Bit(windowFormat) && std::find(formats.begin(), formats.end(), windowFormat) != formats.end()) {
    return windowFormat;
  }
  for (const std::uint32_t format : formats) {
    if (Is32Bit(format)) return format;
  }
  return SDL_PIXELFORMAT_ARGB8888;
}

}  // namespace

WindowDisplay::WindowDisplay(const WindowOptions& options)
    : settingsFile_(options.remember ? SettingsPath(std::getenv("XDG_CONFIG_HOME"), std::getenv("HOME")) : "") {
  settings_ = settingsFile_.Load();
  const SDL_Rect area = UsableArea();
  WindowSettings choices = WithOptions(settings_, options);
  const ScaleFactors guess = OpeningWindowSize(choices, area.w, area.h);
  // Made hidden first, so that the window manager can tell the frame it will get before anyone sees it: the
  // window then opens at its size, frame included, in the middle of the room.
  window_.reset(SDL_CreateWindow(kTitle, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, guess.x, guess.y,
                                 SDL_WINDOW_HIDDEN | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI));
  if (!window_) FailWithSdlError("open the window");
  const X11Window beforeShown(window_.get());
  const WindowFrame frame = beforeShown.FrameToCome();
  // Wayland tells a program neither the room its panels leave nor its title bar: a whole multiple of the
  // picture leaves room for both on the usual screens.
  if (!beforeShown.Usable()) choices.wholeScale = true;
  const int frameWidth = frame.left + frame.right, frameHeight = frame.top + frame.bottom;
  const ScaleFactors opening = OpeningWindowSize(choices, area.w, area.h, frameWidth, frameHeight);
  const int width = opening.x, height = opening.y;
  if (opening != guess) SDL_SetWindowSize(window_.get(), width, height);
  // Where the frame's corner goes, as the window manager places a window.
  SDL_SetWindowPosition(window_.get(), area.x + std::max(0, (area.w - width - frameWidth) / 2),
                        area.y + std::max(0, (area.h - height - frameHeight) / 2));
  SDL_SetWindowMinimumSize(window_.get(), std::min(kScreenWidth / 2, width), std::min(kScreenHeight / 2, height));

  // Where SDL's window surface is used, its pixels go straight to the display, not through another texture of
  // SDL's: a set environment variable still wins.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  // A renderer the player chose (SDL_RENDER_DRIVER) is used as it is; otherwise a GPU's, when there is one.
  const bool playerChose = SDL_GetHint(SDL_HINT_RENDER_DRIVER) != nullptr;
  const bool rendered = (playerChose || MayHaveGpu(window_.get())) && UseRenderer(playerChose);
  if (!rendered && !UseWindowSurface() && !UseRenderer(true)) FailWithSdlError("draw in the window");
  if (output_ == Output::Texture) {
    // Black until the program shows its first screen.
    SDL_SetRenderDrawColor(renderer_.get(), 0, 0, 0, 255);
    SDL_RenderClear(renderer_.get());
    SDL_RenderPresent(renderer_.get());
  }
  // Shown only now: making a GL renderer may have made the window anew.
  SDL_ShowWindow(window_.get());
  x11_ = std::make_unique<X11Window>(window_.get());
  if (output_ == Output::Texture) x11Picture_ = std::make_unique<X11Picture>(window_.get());
  realSize_ = x11_->Size();
  // A window covered by others is away as a hidden one is.
  x11_->WatchVisibility();

  const WindowSettings opened = AsOpened(settings_, width, height);
  settingsFile_.Assume(opened);
  settings_ = WithOptions(opened, options);
  if (opened.fullscreen) SetFullscreen(true);
  Remember();
}

bool WindowDisplay::UseRenderer(bool anyRenderer) {
  renderer_.reset(SDL_CreateRenderer(window_.get(), -1, 0));
  if (!renderer_) return false;
  if (!anyRenderer && (IsSoftwareRenderer(renderer_.get()) || IsCpuRasterisedGl(renderer_.get()))) {
    renderer_.reset();  // a window takes one renderer at a time, or its own surface
    return false;
  }
  output_ = Output::Texture;
  SDL_RendererInfo info;
  canUpscale_ = SDL_GetRendererInfo(renderer_.get(), &info) == 0 && (info.flags & SDL_RENDERER_TARGETTEXTURE) != 0;
  textureFormat_ = TextureFormat(window_.get(), renderer_.get());
  texturePalette_ = MapPalette(textureFormat_);
  return true;
}

bool WindowDisplay::UseWindowSurface() {
  // On X11 the processor's pixels go through Xlib; SDL's window surface would wait for the server after each
  // frame. Its surface is made only where that cannot be.
  x11Picture_ = std::make_unique<X11Picture>(window_.get());
  if (!x11Picture_->Usable()) {
    const SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
    if (surface == nullptr || surface->format->BytesPerPixel != 4) return false;
  }
  output_ = Output::WindowSurface;
  return true;
}

bool WindowDisplay::Show(const ScreenState& screen, bool repaint, std::optional<TextCursor> cursor) {
  // A cursor that blinks or moves changes only the rows it covers.
  picture_.Update(screen, cursor);
  // SDL takes a size it asked for as the window's before the window manager agrees, and keeps it when none
  // does: the picture is laid out in the size the X server gives.
  int sdlWidth = 0, sdlHeight = 0;
  SDL_GetWindowSize(window_.get(), &sdlWidth, &sdlHeight);
  if (realSize_ && *realSize_ != WindowSize{sdlWidth, sdlHeight}) {
    const auto real = x11_->Size();
    if (real != realSize_) repaint = true;
    realSize_ = real;
  }
  const int width = realSize_ ? realSize_->width : sdlWidth, height = realSize_ ? realSize_->height : sdlHeight;
  bool shown = false;
  const bool oversize = width > kLargestSurface || height > kLargestSurface;
  if (x11Picture_->Usable() && (oversize || output_ == Output::WindowSurface)) {
    shown = ShowThroughXlib(width, height, repaint);
  } else {
    if (throughXlib_) {
      // Back to a size the renderer draws: it draws all of it again.
      repaint = true;
      throughXlib_ = undrawn_ = undrawnRepaint_ = false;
      x11Picture_->Place({}, width, height);
    }
    shown = output_ == Output::WindowSurface ? ShowOnSurface(repaint) : ShowOnTexture(repaint);
  }
  // Changes not yet drawn stay marked, and more join them.
  if (!undrawn_) picture_.ClearChanged();
  return shown;
}

void WindowDisplay::ToggleFullscreen() {
  // After a request that could not be had, the next one takes it back, as a switch back from full screen would.
  if (!fullscreenProblem_.empty()) {
    fullscreenProblem_.clear();
  } else {
    SetFullscreen(!Fullscreen());
  }
  SetTitle(titleNote_);
  Remember();
}

void WindowDisplay::ToggleWholeScale() {
  settings_.wholeScale = !settings_.wholeScale;
  Remember();
}

void WindowDisplay::SetTitle(const std::string& note) {
  titleNote_ = note;
  std::string title = note.empty() ? kTitle : std::string(kTitle) + " - " + note;
  if (!fullscreenProblem_.empty()) title += " - " + fullscreenProblem_;
  SDL_SetWindowTitle(window_.get(), title.c_str());
  x11_->SetLegacyTitle(title.c_str());
}

bool WindowDisplay::Fullscreen() const {
  return covering_ || (SDL_GetWindowFlags(window_.get()) & SDL_WINDOW_FULLSCREEN_DESKTOP) != 0;
}

void WindowDisplay::SetFullscreen(bool fullscreen) {
  if (covering_ || (fullscreen && x11_->WindowManager() == X11Window::Manager::Missing)) {
    // With no window manager SDL would take the window for the whole screen while it stays as it was.
    if (!Cover(fullscreen)) fullscreenProblem_ = "koko näyttö ei onnistu: ikkuna ei peitä näyttöä";
  } else if (fullscreen && x11_->WindowManager() == X11Window::Manager::NoFullscreen) {
    fullscreenProblem_ = "koko näyttö ei onnistu: ikkunointiohjelma ei tue sitä";
  } else {
    SDL_SetWindowFullscreen(window_.get(), fullscreen ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
  }
  realSize_ = x11_->Size();
}

bool WindowDisplay::Cover(bool cover) {
  SDL_Window* window = window_.get();
  if (!cover) {
    covering_ = false;
    SDL_SetWindowBordered(window, SDL_TRUE);
    SDL_SetWindowSize(window, uncovered_.w, uncovered_.h);
    SDL_SetWindowPosition(window, uncovered_.x, uncovered_.y);
    return true;
  }
  SDL_Rect screen;
  if (SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window)), &screen) != 0) return false;
  SDL_GetWindowPosition(window, &uncovered_.x, &uncovered_.y);
  SDL_GetWindowSize(window, &uncovered_.w, &uncovered_.h);
  covering_ = true;
  SDL_SetWindowBordered(window, SDL_FALSE);
  SDL_SetWindowPosition(window, screen.x, screen.y);
  SDL_SetWindowSize(window, screen.w, screen.h);
  if (x11_->Size() == WindowSize{screen.w, screen.h}) return true;
  Cover(false);
  return false;
}

void WindowDisplay::SizeChanged() {
  realSize_ = x11_->Size();
  if (Fullscreen()) return;
  SDL_GetWindowSize(window_.get(), &settings_.width, &settings_.height);
  Remember();
}

void WindowDisplay::Remember() {
  settings_.fullscreen = Fullscreen();
  settingsFile_.Save(settings_);
}

PixelRect WindowDisplay::Fit(int width, int height, int sourceHeight) const {
  return FitByChoices(settings_, width, height, sourceHeight);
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

bool WindowDisplay::ShowOnSurface(bool repaint) {
  SDL_Surface* surface = SDL_GetWindowSurface(window_.get());
  if (surface == nullptr) FailWithSdlError("draw in the window");
  // A resize makes a new surface (perhaps at the old address): a repaint is asked for then.
  int width = surface->w, height = surface->h;
  if (realSize_) {
    width = std::min(width, realSize_->width);
    height = std::min(height, realSize_->height);
  }
  const PixelRect where = Fit(width, height, picture_.Height());
  const bool fresh = repaint || surface != lastSurface_ || where != lastWhere_;
  if (!fresh && !picture_.AnyChanged()) return false;
  if (fresh) {
    surfacePalette_ = MapPalette(surface->format);
    // The black borders: left and right of the picture, or above and below it.
    const SDL_Rect borders[] = {{0, 0, where.x, surface->h},
                                {where.x + where.width, 0, surface->w - where.x - where.width, surface->h},
                                {0, 0, surface->w, where.y},
                                {0, where.y + where.height, surface->w, surface->h - where.y - where.height}};
    lastWhere_ = where;
    for (const SDL_Rect& border : borders) {
      if (border.w > 0 && border.h > 0) SDL_FillRect(surface, &border, surfacePalette_[0]);
    }
    lastSurface_ = surface;
  }
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) FailWithSdlError("draw in the window");
  scaler_.Draw(picture_, surfacePalette_, {static_cast<std::uint32_t*>(surface->pixels), surface->pitch / 4}, where,
               fresh, bands_);
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (fresh) return SDL_UpdateWindowSurface(window_.get()) == 0;
  if (bands_.empty()) return false;
  // Bands close together go as one rectangle.
  std::array<SDL_Rect, kMaxUpdateRects> rects{};
  std::size_t count = 0;
  const auto join = [](SDL_Rect& rect, const RowBand& band) {
    const int right = std::max(rect.x + rect.w, band.left + band.width);
    rect.x = std::min(rect.x, band.left);
    rect.w = right - rect.x;
    rect.h = band.first + band.count - rect.y;
  };
  for (const RowBand& band : bands_) {
    if (count > 0 && band.first - (rects[count - 1].y + rects[count - 1].h) < kJoinGap) {
      join(rects[count - 1], band);
    } else if (count < rects.size()) {
      rects[count++] = {band.left, band.first, band.width, band.count};
    } else {
      for (std::size_t i = 1; i < count; ++i) join(rects[0], {rects[i].y, rects[i].h, rects[i].x, rects[i].w});
      join(rects[0], band);
      count = 1;
    }
  }
  return SDL_UpdateWindowSurfaceRects(window_.get(), rects.data(), static_cast<int>(count)) == 0;
}

bool WindowDisplay::ShowThroughXlib(int width, int height, bool repaint) {
  // A window too large for a picture of its size shows it at the largest size's scale, centred.
  const PixelRect bounded = Fit(std::min(width, kLargestSurface), std::min(height, kLargestSurface), picture_.Height());
  const PixelRect where{(width - bounded.width) / 2, (height - bounded.height) / 2, bounded.width, bounded.height};
  if (where.width <= 0 || where.height <= 0) return false;
  const bool fresh = repaint || undrawnRepaint_ || !throughXlib_ || where != x11Picture_->Where();
  throughXlib_ = true;
  xlibWidth_ = width;
  xlibHeight_ = height;
  // While the server copies the last frame out of the picture, this one is drawn later, with what comes next.
  undrawn_ = !x11Picture_->Ready();
  undrawnRepaint_ = undrawn_ && fresh;
  if (undrawn_) return false;
  // Rows held back for a slow server go as soon as it has read the frame before.
  if (!fresh && !picture_.AnyChanged()) return x11Picture_->Send({});
  if (fresh) x11Picture_->Place(where, width, height);
  scaler_.Draw(picture_, x11Picture_->Palette(), x11Picture_->Pixels(), {0, 0, where.width, where.height}, fresh,
               bands_);
  // The window's surface, made again at the size it has next, is drawn whole.
  lastSurface_ = nullptr;
  return x11Picture_->Send(bands_);
}

bool WindowDisplay::Holding() const {
  return throughXlib_ && (undrawn_ || x11Picture_->Holding());
}

bool WindowDisplay::SendHeld() {
  if (!Holding()) return false;
  const bool sent = ShowThroughXlib(xlibWidth_, xlibHeight_, false);
  if (!undrawn_) picture_.ClearChanged();
  return sent;
}

void WindowDisplay::Notice(const SDL_SysWMmsg& message) {
  x11Picture_->Notice(message);
}

bool WindowDisplay::ShowOnTexture(bool repaint) {
  bool made = false;
  SDL_Texture* source = SourceTexture(picture_.Mode(), made);
  const int height = picture_.Height();
  int first = height, last = -1;
  for (int y = 0; y < height; ++y) {
    if (made || picture_.RowChanged(y)) {
      first = std::min(first, y);
      last = y;
    }
  }
  if (last < 0 && !repaint) return false;
  if (last >= 0) {
    const SDL_Rect band{0, first, IndexedPicture::kWidth, last - first + 1};
    void* pixels = nullptr;
    int pitch = 0;
    if (SDL_LockTexture(source, &band, &pixels, &pitch) != 0) FailWithSdlError("update the picture");
    for (int y = first; y <= last; ++y) {
      auto* row = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(pixels) + (y - first) * pitch);
      ConvertRow(picture_.Row(y), IndexedPicture::kWidth, texturePalette_, row);
    }
    SDL_UnlockTexture(source);
  }
  Compose(source, IndexedPicture::kWidth, height);
  return true;
}

SDL_Texture* WindowDisplay::SourceTexture(ScreenMode mode, bool& made) {
  const bool graphics = mode == ScreenMode::Graphics;
  SdlTexture& texture = graphics ? graphicsTexture_ : textTexture_;
  made = !texture;
  if (made) {
    texture.reset(SDL_CreateTexture(renderer_.get(), textureFormat_, SDL_TEXTUREACCESS_STREAMING, kScreenWidth,
                                    graphics ? kScreenHeight : kTextRows * kCellHeight));
    if (!texture) FailWithSdlError("make the picture's texture");
    SDL_SetTextureScaleMode(texture.get(), SDL_ScaleModeNearest);
  }
  return texture.get();
}

SDL_Texture* WindowDisplay::UpscaleTarget(int width, int height) {
  if (!upscaled_ || upscaledWidth_ != width || upscaledHeight_ != height) {
    upscaled_.reset(SDL_CreateTexture(renderer_.get(), textureFormat_, SDL_TEXTUREACCESS_TARGET, width, height));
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
  if (realSize_) {
    outputWidth = std::min(outputWidth, realSize_->width);
    outputHeight = std::min(outputHeight, realSize_->height);
  }
  const PixelRect fit = Fit(outputWidth, outputHeight, sourceHeight);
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
