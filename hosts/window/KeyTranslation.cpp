// The key values of the keyboard's and the gamepad's SDL events.
#include "hosts/window/KeyTranslation.h"

#include <algorithm>
#include <cstdlib>
#include <span>

#include "platform/Cp437.h"
#include "platform/Keyboard.h"

namespace vk {

namespace {

struct KeyOfKeycode {
  SDL_Keycode keycode;
  const std::string& key;
};

// The keys without a character. Enter is not among them: Alt+Enter is the window's.
const KeyOfKeycode kKeysWithoutCharacter[] = {
    {SDLK_UP, keys::kUp},         {SDLK_DOWN, keys::kDown},
    {SDLK_LEFT, keys::kLeft},     {SDLK_RIGHT, keys::kRight},
    {SDLK_HOME, keys::kHome},     {SDLK_END, keys::kEnd},
    {SDLK_INSERT, keys::kInsert}, {SDLK_DELETE, keys::kDelete},
    {SDLK_ESCAPE, keys::kEsc},    {SDLK_BACKSPACE, keys::kBackspace},
    {SDLK_TAB, keys::kTab},
};

// The keypad's second meanings, which it has while Num Lock is off (with it on, its digits arrive as text).
const KeyOfKeycode kKeypadNavigation[] = {
    {SDLK_KP_8, keys::kUp},   {SDLK_KP_2, keys::kDown}, {SDLK_KP_4, keys::kLeft},   {SDLK_KP_6, keys::kRight},
    {SDLK_KP_7, keys::kHome}, {SDLK_KP_1, keys::kEnd},  {SDLK_KP_0, keys::kInsert}, {SDLK_KP_PERIOD, keys::kDelete},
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

const std::string* Find(std::span<const KeyOfKeycode> table, SDL_Keycode keycode) {
  for (const KeyOfKeycode& entry : table) {
    if (entry.keycode == keycode) return &entry.key;
  }
  return nullptr;
}

KeyDownAction Key(const std::string& key) {
  return {KeyDownAction::Kind::Key, key};
}

// A letter of a script other than Latin (Greek, Cyrillic, Hebrew, Arabic, ... CJK), which a keyboard layout
// for that script types where a Latin one has its letters. Symbols (an AltGr's €) are not.
bool OfAnotherScript(char32_t codePoint) {
  return (codePoint >= 0x370 && codePoint < 0x1E00) || (codePoint >= 0x1F00 && codePoint < 0x2000) ||
         (codePoint >= 0x2E80 && codePoint < 0xD800);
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
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool enter = keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;
  // A held Alt+Enter or F11 toggles once; it is the window's, never the program's Enter.
  if ((alt && enter) || keycode == SDLK_F11) {
    return repeat ? KeyDownAction{} : KeyDownAction{KeyDownAction::Kind::ToggleFullscreen, {}};
  }
  if (keycode == SDLK_F10) {
    return repeat ? KeyDownAction{} : KeyDownAction{KeyDownAction::Kind::ToggleWholeScale, {}};
  }
  // There may be no window manager to turn Alt+F4 into a close request.
  if (alt && keycode == SDLK_F4) return {KeyDownAction::Kind::Close, {}};
  if (enter) return Key(keys::kEnter);
  if (const std::string* key = Find(kKeysWithoutCharacter, keycode)) return Key(*key);
  if ((modifiers & KMOD_NUM) == 0) {
    if (const std::string* key = Find(kKeypadNavigation, keycode)) return Key(*key);
  }
  // Ctrl+letter gives the control character, as the PC keyboard did; SDL sends no text for it.
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
    return Key(std::string(1, static_cast<char>(keycode - SDLK_a + 1)));
  }
  return {};
}

std::vector<std::string> TranslateTextInput(std::string_view utf8, SDL_Scancode physical, bool capital) {
  std::vector<std::string> keyValues;
  std::string_view whole = utf8;
  if (const auto only = DecodeUtf8(whole); only && whole.empty()) {
    if (OfAnotherScript(*only)) {
      if (const char latin = LatinAt(physical, capital)) return {std::string(1, latin)};
    }
  }
  while (!utf8.empty()) {
    const auto codePoint = DecodeUtf8(utf8);
    if (!codePoint) {
      utf8.remove_prefix(1);  // a broken byte stands for no character
      continue;
    }
    const auto character = UnicodeToCp437(*codePoint);
    // NUL cannot be an ordinary key value: it starts an extended one.
    if (character && *character != 0) keyValues.emplace_back(1, static_cast<char>(*character));
  }
  return keyValues;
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
