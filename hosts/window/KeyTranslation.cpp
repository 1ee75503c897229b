// The key values of the keyboard's and the gamepad's SDL events.
#include "hosts/window/KeyTranslation.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "hosts/shell/WindowKeys.h"
#include "platform/Keyboard.h"

namespace vk {

namespace {

// Looks SDL's codes up in small tables and hands the result to the shell's functions, which decide
// the key value or action. A key press goes through the main table, then the keypad's, then the
// letters, each tried only while the key is still Other. Typed text takes a separate path, with
// the character of the physical key beside it, and gamepad buttons have a table of their own.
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

struct ButtonOfSdl {
  SDL_GameControllerButton sdl;
  PadButton button;
};

// Buttons not listed, such as the shoulders and the stick clicks, become PadButton::Other.
const ButtonOfSdl kButtons[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, PadButton::Up},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, PadButton::Down},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, PadButton::Left},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, PadButton::Right},
    {SDL_CONTROLLER_BUTTON_A, PadButton::A},
    {SDL_CONTROLLER_BUTTON_B, PadButton::B},
    {SDL_CONTROLLER_BUTTON_START, PadButton::Start},
    {SDL_CONTROLLER_BUTTON_X, PadButton::X},
    {SDL_CONTROLLER_BUTTON_Y, PadButton::Y},
    {SDL_CONTROLLER_BUTTON_BACK, PadButton::Back},
};

// Other doubles as "not found", which TranslateKeyDown relies on to try its next source.
WindowKey Find(std::span<const KeyOfKeycode> table, SDL_Keycode keycode) {
  for (const KeyOfKeycode& entry : table) {
    if (entry.keycode == keycode) return entry.key;
  }
  return WindowKey::Other;
}

// The Latin letter or digit a US keyboard has at the physical key; 0 for any other key.
char LatinAt(SDL_Scancode physical, bool capital) {
  // SDL numbers the letter keys in alphabetical order, whatever the layout: SDL_SCANCODE_E is 4
  // past A, giving 'e', or 'E' with `capital`.
  if (physical >= SDL_SCANCODE_A && physical <= SDL_SCANCODE_Z) {
    return static_cast<char>((capital ? 'A' : 'a') + (physical - SDL_SCANCODE_A));
  }
  // The digit keys are numbered 1 to 9 and then 0, so 0 needs its own test below; '1' + 2 gives
  // '3' for SDL_SCANCODE_3.
  if (physical >= SDL_SCANCODE_1 && physical <= SDL_SCANCODE_9)
    return static_cast<char>('1' + (physical - SDL_SCANCODE_1));
  if (physical == SDL_SCANCODE_0) return '0';
  return 0;
}

}  // namespace

KeyDownAction TranslateKeyDown(SDL_Keycode keycode, Uint16 modifiers, bool repeat) {
  WindowKeyPress press{Find(kKeys, keycode), 0, (modifiers & KMOD_ALT) != 0, (modifiers & KMOD_CTRL) != 0, repeat};
  if (press.key == WindowKey::Other && (modifiers & KMOD_NUM) == 0) press.key = Find(kKeypadNavigation, keycode);
  // SDL's keycodes for letters are their lowercase ASCII codes, Shift or not, so the cast gives
  // 'h' for SDLK_h. Letters are passed on without Ctrl too; ActionOfKey gets the modifiers and
  // decides.
  if (press.key == WindowKey::Other && keycode >= SDLK_a && keycode <= SDLK_z) {
    press.key = WindowKey::Letter;
    press.letter = static_cast<char>(keycode);
  }
  return ActionOfKey(press);
}

// With SDL_SCANCODE_UNKNOWN the second argument is 0, meaning no Latin character to fall back on.
std::vector<std::string> TranslateTextInput(std::string_view utf8, SDL_Scancode physical, bool capital) {
  return TypedKeys(utf8, LatinAt(physical, capital));
}

std::string TranslateControllerButton(SDL_GameControllerButton button) {
  for (const ButtonOfSdl& entry : kButtons) {
    if (entry.sdl == button) return KeyOfPadButton(entry.button);
  }
  return KeyOfPadButton(PadButton::Other);
}

}  // namespace vk
