// The key values of the keyboard's and the gamepad's SDL events.
#include "hosts/window/KeyTranslation.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "hosts/shell/WindowKeys.h"
#include "platform/Keyboard.h"

namespace vk {

namespace {

struct KeyOfKeycode {
  SDL_Keycode keycode;
  WindowKey key;
};

const KeyOfKeycode kKeys[] = {
    {SDLK_RETURN, WindowKey::Enter},  {SDLK_KP_ENTER, WindowKey::Enter}, {SDLK_F4, WindowKey::F4},
    {SDLK_F10, WindowKey::F10},       {SDLK_F11, WindowKey::F11},        {SDLK_UP, WindowKey::Up},
    {SDLK_DOWN, WindowKey::Down},     {SDLK_LEFT, WindowKey::Left},      {SDLK_RIGHT, WindowKey::Right},
    {SDLK_HOME, WindowKey::Home},     {SDLK_END, WindowKey::End},        {SDLK_INSERT, WindowKey::Insert},
    {SDLK_DELETE, WindowKey::Delete}, {SDLK_ESCAPE, WindowKey::Esc},     {SDLK_BACKSPACE, WindowKey::Backspace},
    {SDLK_TAB, WindowKey::Tab},
};

// The keypad's second meanings, which it has while Num Lock is off (with it on, its digits arrive as text).
const KeyOfKeycode kKeypadNavigation[] = {
    {SDLK_KP_8, WindowKey::Up},     {SDLK_KP_2, WindowKey::Down},        {SDLK_KP_4, WindowKey::Left},
    {SDLK_KP_6, WindowKey::Right},  {SDLK_KP_7, WindowKey::Home},        {SDLK_KP_1, WindowKey::End},
    {SDLK_KP_0, WindowKey::Insert}, {SDLK_KP_PERIOD, WindowKey::Delete},
};

struct KeyOfButton {
  SDL_GameControllerButton button;
  const std::string& key;
};

const std::string kP = "p", kH = "h", kK = "k", kE = "e", kBlank = " ";

const KeyOfButton kKeysOfButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, keys::kUp},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keys::kDown},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys::kLeft},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keys::kRight},
    {SDL_CONTROLLER_BUTTON_A, keys::kEnter},
    {SDL_CONTROLLER_BUTTON_B, keys::kEsc},
    {SDL_CONTROLLER_BUTTON_START, kP},
    {SDL_CONTROLLER_BUTTON_X, kH},
    {SDL_CONTROLLER_BUTTON_Y, kK},
    {SDL_CONTROLLER_BUTTON_BACK, kE},
};

// Of the stick's full throw (32767): past this it points; back within the lower one it is at rest again.
constexpr int kStickPoints = 16'000;
constexpr int kStickRests = 8'000;

WindowKey Find(std::span<const KeyOfKeycode> table, SDL_Keycode keycode) {
  for (const KeyOfKeycode& entry : table) {
    if (entry.keycode == keycode) return entry.key;
  }
  return WindowKey::Other;
}

// The Latin letter or digit a US keyboard has at the physical key; 0 for any other key.
char LatinAt(SDL_Scancode physical, bool capital) {
  if (physical >= SDL_SCANCODE_A && physical <= SDL_SCANCODE_Z) {
    return static_cast<char>((capital ? 'A' : 'a') + (physical - SDL_SCANCODE_A));
  }
  if (physical >= SDL_SCANCODE_1 && physical <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (physical - SDL_SCANCODE_1));
  if (physical == SDL_SCANCODE_0) return '0';
  return 0;
}

}  // namespace

KeyDownAction TranslateKeyDown(SDL_Keycode keycode, Uint16 modifiers, bool repeat) {
  WindowKeyPress press{Find(kKeys, keycode), 0, (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_CTRL) != 0, repeat};
  if (press.key == WindowKey::Other && (modifiers & KMOD_NUM) == 0) press.key = Find(kKeypadNavigation, keycode);
  if (press.key == WindowKey::Other && keycode >= SDLK_a && keycode <= SDLK_z) {
    press.key = WindowKey::Letter;
    press.letter = static_cast<char>(keycode);
  }
  return ActionOfKey(press);
}

std::vector<std::string> TranslateTextInput(std::string_view utf8, SDL_Scancode physical, bool capital) {
  return TypedKeys(utf8, LatinAt(physical, capital));
}

std::string TranslateControllerButton(SDL_GameControllerButton button) {
  for (const KeyOfButton& entry : kKeysOfButtons) {
    if (entry.button == button) return entry.key;
  }
  return kBlank;
}

std::string StickArrow(int x, int y, const std::string& held) {
  const int reach = std::max(std::abs(x), std::abs(y));
  if (reach <= kStickRests) return "";
  // Between the thresholds, and on a diagonal while the held arrow's side is still pushed, nothing changes.
  const int heldPush = held == keys::kLeft    ? -x
                       : held == keys::kRight ? x
                       : held == keys::kUp    ? -y
                       : held == keys::kDown  ? y
                                              : 0;
  if (reach <= kStickPoints || heldPush > kStickPoints) return held;
  if (std::abs(x) >= std::abs(y)) return x < 0 ? keys::kLeft : keys::kRight;
  return y < 0 ? keys::kUp : keys::kDown;
}

}  // namespace vk
