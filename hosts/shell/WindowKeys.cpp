// What the window makes of the keyboard, on every host.
#include "hosts/shell/WindowKeys.h"

#include <algorithm>
#include <cstdlib>

#include "platform/Cp437.h"
#include "platform/Keyboard.h"

namespace vk {

namespace {

struct KeyValueOf {
  WindowKey key;
  const std::string& value;
};

// The keys without a character. Enter is not among them: Alt+Enter is the window's.
const KeyValueOf kKeysWithoutCharacter[] = {
    {WindowKey::Up, keys::kUp},         {WindowKey::Down, keys::kDown},
    {WindowKey::Left, keys::kLeft},     {WindowKey::Right, keys::kRight},
    {WindowKey::Home, keys::kHome},     {WindowKey::End, keys::kEnd},
    {WindowKey::Insert, keys::kInsert}, {WindowKey::Delete, keys::kDelete},
    {WindowKey::Esc, keys::kEsc},       {WindowKey::Backspace, keys::kBackspace},
    {WindowKey::Tab, keys::kTab},
};

// Of the stick's full throw (32767): past this it points; back within the lower one it is at rest again.
constexpr int kStickPoints = 16'000;
constexpr int kStickRests = 8'000;

// A letter of a script other than Latin (Greek, Cyrillic, Hebrew, Arabic, ... CJK), which a keyboard layout
// for that script types where a Latin one has its letters. Symbols (an AltGr's €) are not.
bool OfAnotherScript(char32_t codePoint) {
  return (codePoint >= 0x370 && codePoint < 0x1E00) || (codePoint >= 0x1F00 && codePoint < 0x2000) ||
         (codePoint >= 0x2E80 && codePoint < 0xD800);
}

}  // namespace

KeyDownAction ActionOfKey(const WindowKeyPress& press) {
  const bool enter = press.key == WindowKey::Enter;
  // A held Alt+Enter or F11 toggles once; it is the window's, never the program's Enter.
  if ((press.alt && enter) || press.key == WindowKey::F11) {
    return press.repeat ? KeyDownAction{} : KeyDownAction{KeyDownAction::Kind::ToggleFullscreen, {}};
  }
  if (press.key == WindowKey::F10) {
    return press.repeat ? KeyDownAction{} : KeyDownAction{KeyDownAction::Kind::ToggleWholeScale, {}};
  }
  if (press.key == WindowKey::F10) {
    return press.repeat ? KeyDownAction{} : KeyDownAction{KeyDownAction::Kind::ToggleWholeScale, {}};
  }
  // There may be no window manager to turn Alt+F4 into a close request.
  if (press.alt && press.key == WindowKey::F4) return {KeyDownAction::Kind::Close, {}};
  if (enter) return {KeyDownAction::Kind::Key, keys::kEnter};
  for (const KeyValueOf& entry : kKeysWithoutCharacter) {
    if (entry.key == press.key) return {KeyDownAction::Kind::Key, entry.value};
  }
  // Ctrl+letter gives the control character, as the PC keyboard did; no text comes for it.
  if (press.ctrl && !press.alt && press.key == WindowKey::Letter && press.letter >= 'a' && press.letter <= 'z') {
    return {KeyDownAction::Kind::Key, std::string(1, static_cast<char>(press.letter - 'a' + 1))};
  }
  return {};
}

std::vector<std::string> TypedKeys(std::string_view utf8, char latinAtKey) {
  std::vector<std::string> keyValues;
  std::string_view whole = utf8;
  if (const auto only = DecodeUtf8(whole); only && whole.empty()) {
    if (OfAnotherScript(*only) && latinAtKey != 0) return {std::string(1, latinAtKey)};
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

std::string KeyOfPadButton(PadButton button) {
  switch (button) {
    case PadButton::Up: return keys::kUp;
    case PadButton::Down: return keys::kDown;
    case PadButton::Left: return keys::kLeft;
    case PadButton::Right: return keys::kRight;
    case PadButton::A: return keys::kEnter;
    case PadButton::B: return keys::kEsc;
    case PadButton::Start: return "p";
    case PadButton::X: return "h";
    case PadButton::Y: return "k";
    case PadButton::Back: return "e";
    case PadButton::Other: break;
  }
  return " ";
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
