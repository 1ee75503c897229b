// How a window opens by its remembered choices, on every host.
#pragma once

#include "hosts/picture/PictureFit.h"
#include "hosts/shell/SettingsText.h"
#include "hosts/shell/WindowOptions.h"

namespace vk {

// The window's size in a room of width x height for it, of which its frame takes frameWidth x frameHeight: the
// remembered size cut down to the room (another screen); on a first start, the largest size that fits the room
// with the frame, of the picture's 4:3 shape with the smooth step, or with whole-number scaling the largest whole
// multiple of 640x480 (smaller when the room is smaller than that). `choices` are those the window runs with.
ScaleFactors OpeningWindowSize(const WindowSettings& choices, int roomWidth, int roomHeight, int frameWidth = 0,
                               int frameHeight = 0);

// The remembered choices as the window opened at width x height, which the file holds or stands for on a first
// start (only a change is written).
WindowSettings AsOpened(const WindowSettings& remembered, int width, int height);

// The choices the window runs with: those, and the command line's scaling over the remembered one.
WindowSettings WithOptions(WindowSettings opened, const WindowOptions& options);

// Where the picture goes in an output of width x height, for a source picture `sourceHeight` rows high, as the
// choices scale it.
PixelRect FitByChoices(const WindowSettings& settings, int width, int height, int sourceHeight);

}  // namespace vk
