// How a window opens by its remembered choices, on every host.
#pragma once

#include "hosts/picture/PictureFit.h"
#include "hosts/shell/SettingsText.h"
#include "hosts/shell/WindowOptions.h"

namespace vk {

// The window's size in a room of width x height for it: the remembered size cut down to the room (another
// screen), or the largest whole multiple of 640x480 that fits (smaller when the room is smaller than that).
ScaleFactors OpeningWindowSize(const WindowSettings& remembered, int roomWidth, int roomHeight);

// The remembered choices as the window opened at width x height, which the file holds or stands for on a first
// start (only a change is written).
WindowSettings AsOpened(const WindowSettings& remembered, int width, int height);

// The choices the window runs with: those, and the command line's scaling over the remembered one.
WindowSettings WithOptions(WindowSettings opened, const WindowOptions& options);

// Where the picture goes in an output of width x height, for a source picture `sourceHeight` rows high, as the
// choices scale it.
PixelRect FitByChoices(const WindowSettings& settings, int width, int height, int sourceHeight);

}  // namespace vk
