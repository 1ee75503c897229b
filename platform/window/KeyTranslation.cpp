// The key values of the keyboard's SDL events.
#include "platform/window/KeyTranslation.h"

#include "platform/Cp437.h"
#include "platform/Keyboard.h"

namespace vk {

namespace {

KeyDownAction Key(const std::string& key) { return {KeyDownAction::Kind::Key, key}; }

// The keypad's second meanings, which it has while Num Lock is off (with it on, its digits arrive as text).
const std::string* KeypadNavigation(SDL_Keycode keycode) {
  switch (keycode) {
    case SDLK_KP_8: return &keys::kUp;
    case SDLK_KP_2: return &keys::kDown;
    case SDLK_KP_4: return &keys::kLeft;
    case SDLK_KP_6: return &keys::kRight;
    case SDLK_KP_7: return &keys::kHome;
    case SDLK_KP_1: return &keys::kEnd;
    case SDLK_KP_0: return &keys::kInsert;
    case SDLK_KP_PERIOD: return &keys::kDelete;
    default: return nullptr;
  }
}

}  // namespace

KeyDownAction TranslateKeyDown(SDL_Keycode keycode, Uint16 modifiers, bool repeat) {
  const bool alt = (modifiers & KMOD_ALT) != 0;
  const bool ctrl = (modifiers & KMOD_CTRL) != 0;
  const bool enter = keycode == SDLK_RETURN || keycode == SDLK_KP_ENTER;
  // A held Alt+Enter toggles once; it is the window's, never the program's Enter.
  if (alt && enter) return repeat ? KeyDownAction{} : KeyDownAction{KeyDownAction::Kind::ToggleFullscreen, {}};
  // There may be no window manager to turn Alt+F4 into a close request.
  if (alt && keycode == SDLK_F4) return {KeyDownAction::Kind::Close, {}};
  if (enter) return Key(keys::kEnter);
  switch (keycode) {
    case SDLK_UP: return Key(keys::kUp);
    case SDLK_DOWN: return Key(keys::kDown);
    case SDLK_LEFT: return Key(keys::kLeft);
    case SDLK_RIGHT: return Key(keys::kRight);
    case SDLK_HOME: return Key(keys::kHome);
    case SDLK_END: return Key(keys::kEnd);
    case SDLK_INSERT: return Key(keys::kInsert);
    case SDLK_DELETE: return Key(keys::kDelete);
    case SDLK_ESCAPE: return Key(keys::kEsc);
    case SDLK_BACKSPACE: return Key(keys::kBackspace);
    case SDLK_TAB: return Key(keys::kTab);
    default: break;
  }
  if ((modifiers & KMOD_NUM) == 0) {
    if (const std::string* key = KeypadNavigation(keycode)) return Key(*key);
  }
  // Ctrl+letter gives the control character, as the PC keyboard did; SDL sends no text for it.
  if (ctrl && !alt && keycode >= SDLK_a && keycode <= SDLK_z) {
    return Key(std::string(1, static_cast<char>(keycode - SDLK_a + 1)));
  }
  return {};
}

std::vector<std::string> TranslateTextInput(std::string_view utf8) {
  std::vector<std::string> keyValues;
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

}  // namespace vk
