// A gamepad plugged in while the program runs gives the game's keys, and gives none once it is unplugged.
#include <gtest/gtest.h>

#include <SDL.h>

#include <vector>

#include "hosts/window/Gamepads.h"
#include "platform/Keyboard.h"

namespace vk {
namespace {

// SDL's virtual joystick, of the game controller kind, stands in for a real pad.
class VirtualPad : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(SDL_Init(SDL_INIT_GAMECONTROLLER), 0) << SDL_GetError();
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    joystick_ = SDL_JoystickOpen(index);
    ASSERT_NE(joystick_, nullptr) << SDL_GetError();
    id_ = SDL_JoystickInstanceID(joystick_);
  }
  void TearDown() override {
    if (joystick_ != nullptr) SDL_JoystickClose(joystick_);
    SDL_Quit();
  }

  // The key values of every event waiting, as the window would handle them.
  std::vector<std::string> Events() {
    SDL_GameControllerUpdate();
    std::vector<std::string> keys;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (auto key = pads.Handle(event)) keys.push_back(*key);
    }
    return keys;
  }
  // Presses or lets go of a button and handles what comes, at `now`.
  std::vector<std::string> Set(SDL_GameControllerButton button, Uint8 state, Gamepads::Clock::time_point now) {
    SDL_JoystickSetVirtualButton(joystick_, button, state);
    SDL_GameControllerUpdate();
    std::vector<std::string> keys;
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
      if (auto key = pads.Handle(event, now)) keys.push_back(*key);
    }
    return keys;
  }
  std::vector<std::string> Press(SDL_GameControllerButton button) {
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_PRESSED);
    std::vector<std::string> keys = Events();
    SDL_JoystickSetVirtualButton(joystick_, button, SDL_RELEASED);
    const std::vector<std::string> onRelease = Events();
    keys.insert(keys.end(), onRelease.begin(), onRelease.end());
    return keys;
  }
  std::vector<std::string> Stick(int x, int y) {
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTX, static_cast<Sint16>(x));
    SDL_JoystickSetVirtualAxis(joystick_, SDL_CONTROLLER_AXIS_LEFTY, static_cast<Sint16>(y));
    return Events();
  }

  Gamepads pads;
  SDL_Joystick* joystick_ = nullptr;
  SDL_JoystickID id_ = -1;
};

using Keys = std::vector<std::string>;

TEST_F(VirtualPad, PluggedInItsButtonsAndStickGiveKeysOncePerPress) {
  EXPECT_EQ(Events(), Keys{});  // the plugging itself
  EXPECT_EQ(pads.Count(), 1u);
  EXPECT_EQ(Press(SDL_CONTROLLER_BUTTON_A), Keys{keys::kEnter});
  EXPECT_EQ(Press(SDL_CONTROLLER_BUTTON_START), Keys{"p"});
  EXPECT_EQ(Press(SDL_CONTROLLER_BUTTON_DPAD_LEFT), Keys{keys::kLeft});
  EXPECT_EQ(Press(SDL_CONTROLLER_BUTTON_RIGHTSHOULDER), Keys{" "});
  EXPECT_EQ(Stick(0, -30000), Keys{keys::kUp});
  EXPECT_EQ(Stick(2000, -31000), Keys{});  // still up
  EXPECT_EQ(Stick(0, 0), Keys{});
  EXPECT_EQ(Stick(25000, 0), Keys{keys::kRight});
}

// A held direction repeats after a delay, then steadily, once per look however late; other buttons do not.
TEST_F(VirtualPad, AHeldDirectionRepeatsUntilLetGo) {
  using std::chrono::milliseconds;
  Events();
  const Gamepads::Clock::time_point start{};
  EXPECT_EQ(Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_PRESSED, start), Keys{keys::kDown});
  ASSERT_TRUE(pads.NextRepeat());
  EXPECT_EQ(*pads.NextRepeat(), start + Gamepads::kRepeatDelay);
  EXPECT_FALSE(pads.Repeat(start + Gamepads::kRepeatDelay - milliseconds(1)));
  EXPECT_EQ(pads.Repeat(start + Gamepads::kRepeatDelay), keys::kDown);
  EXPECT_EQ(*pads.NextRepeat(), start + Gamepads::kRepeatDelay + Gamepads::kRepeatInterval);
  EXPECT_EQ(pads.Repeat(start + milliseconds(5000)), keys::kDown);  // late: one, not dozens
  EXPECT_FALSE(pads.Repeat(start + milliseconds(5001)));
  EXPECT_EQ(Set(SDL_CONTROLLER_BUTTON_DPAD_DOWN, SDL_RELEASED, start), Keys{});
  EXPECT_FALSE(pads.NextRepeat());
  // The stick held at an arrow repeats too, and stops at rest.
  EXPECT_EQ(Stick(0, -30000), Keys{keys::kUp});
  ASSERT_TRUE(pads.NextRepeat());
  EXPECT_EQ(pads.Repeat(*pads.NextRepeat()), keys::kUp);
  EXPECT_EQ(Stick(0, 0), Keys{});
  EXPECT_FALSE(pads.NextRepeat());
  // A button that is no direction gives one key however long it is held.
  EXPECT_EQ(Set(SDL_CONTROLLER_BUTTON_A, SDL_PRESSED, start), Keys{keys::kEnter});
  EXPECT_FALSE(pads.NextRepeat());
}

TEST_F(VirtualPad, UnpluggedItIsClosedAndGivesNothing) {
  Events();
  ASSERT_EQ(pads.Count(), 1u);
  SDL_JoystickClose(joystick_);
  joystick_ = nullptr;
  ASSERT_EQ(SDL_JoystickDetachVirtual(0), 0) << SDL_GetError();
  EXPECT_EQ(Events(), Keys{});
  EXPECT_EQ(pads.Count(), 0u);
}

}  // namespace
}  // namespace vk
