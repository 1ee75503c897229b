// Key presses and typed text become the machine's key values, each press one value, never two.
#include <gtest/gtest.h>

#include "hosts/window/KeyTranslation.h"
#include "platform/Keyboard.h"

namespace vk {
namespace {

using Kind = KeyDownAction::Kind;

KeyDownAction Press(SDL_Keycode keycode, Uint16 modifiers = KMOD_NONE, bool repeat = false) {
  return TranslateKeyDown(keycode, modifiers, repeat);
}

KeyDownAction Key(const std::string& key) {
  return {Kind::Key, key};
}

TEST(KeyTranslation, KeysWithoutCharactersGiveTheirKeyValues) {
  EXPECT_EQ(Press(SDLK_UP), Key(keys::kUp));
  EXPECT_EQ(Press(SDLK_DOWN), Key(keys::kDown));
  EXPECT_EQ(Press(SDLK_LEFT), Key(keys::kLeft));
  EXPECT_EQ(Press(SDLK_RIGHT), Key(keys::kRight));
  EXPECT_EQ(Press(SDLK_RETURN), Key(keys::kEnter));
  EXPECT_EQ(Press(SDLK_KP_ENTER), Key(keys::kEnter));
  EXPECT_EQ(Press(SDLK_ESCAPE), Key(keys::kEsc));
  EXPECT_EQ(Press(SDLK_BACKSPACE), Key(keys::kBackspace));
  EXPECT_EQ(Press(SDLK_TAB), Key(keys::kTab));
  EXPECT_EQ(Press(SDLK_DELETE), Key(keys::kDelete));
  EXPECT_EQ(Press(SDLK_INSERT), Key(keys::kInsert));
  EXPECT_EQ(Press(SDLK_HOME), Key(keys::kHome));
  EXPECT_EQ(Press(SDLK_END), Key(keys::kEnd));
}

TEST(KeyTranslation, HeldKeysRepeat) {
  EXPECT_EQ(Press(SDLK_LEFT, KMOD_NONE, true), Key(keys::kLeft));
  EXPECT_EQ(Press(SDLK_BACKSPACE, KMOD_NONE, true), Key(keys::kBackspace));
}

TEST(KeyTranslation, PrintableKeysWaitForTheirText) {
  EXPECT_EQ(Press(SDLK_h), KeyDownAction{});
  EXPECT_EQ(Press(SDLK_h, KMOD_LSHIFT), KeyDownAction{});
  EXPECT_EQ(Press(SDLK_SPACE), KeyDownAction{});
  EXPECT_EQ(Press(SDLK_1), KeyDownAction{});
  EXPECT_EQ(Press(0xE4), KeyDownAction{});  // ä on a Finnish keyboard
  // Alt with a letter is still text (AltGr is an Alt on X11), and the text will come.
  EXPECT_EQ(Press(SDLK_2, KMOD_RALT), KeyDownAction{});
}

TEST(KeyTranslation, AltEnterTogglesFullscreenOnceAndIsNoEnter) {
  EXPECT_EQ(Press(SDLK_RETURN, KMOD_LALT).kind, Kind::ToggleFullscreen);
  EXPECT_EQ(Press(SDLK_KP_ENTER, KMOD_RALT).kind, Kind::ToggleFullscreen);
  EXPECT_EQ(Press(SDLK_RETURN, KMOD_LALT, true), KeyDownAction{});
}

TEST(KeyTranslation, F11TogglesFullscreenOnceWithAnyModifier) {
  EXPECT_EQ(Press(SDLK_F11).kind, Kind::ToggleFullscreen);
  EXPECT_EQ(Press(SDLK_F11, KMOD_LSHIFT).kind, Kind::ToggleFullscreen);
  EXPECT_EQ(Press(SDLK_F11, KMOD_NONE, true), KeyDownAction{});
  EXPECT_EQ(Press(SDLK_F12), KeyDownAction{});
}

TEST(KeyTranslation, F10SwitchesWholeNumberScalingOnce) {
  EXPECT_EQ(Press(SDLK_F10).kind, Kind::ToggleWholeScale);
  EXPECT_EQ(Press(SDLK_F10, KMOD_NONE, true), KeyDownAction{});
}

TEST(KeyTranslation, AltF4Closes) {
  EXPECT_EQ(Press(SDLK_F4, KMOD_LALT).kind, Kind::Close);
  EXPECT_EQ(Press(SDLK_F4), KeyDownAction{});
}

TEST(KeyTranslation, CtrlLetterGivesTheControlCharacter) {
  EXPECT_EQ(Press(SDLK_h, KMOD_LCTRL), Key("\b"));
  EXPECT_EQ(Press(SDLK_a, KMOD_RCTRL), Key("\x01"));
  EXPECT_EQ(Press(SDLK_h, KMOD_LCTRL | KMOD_LALT), KeyDownAction{});
}

TEST(KeyTranslation, KeypadNavigatesWithNumLockOff) {
  EXPECT_EQ(Press(SDLK_KP_8), Key(keys::kUp));
  EXPECT_EQ(Press(SDLK_KP_2), Key(keys::kDown));
  EXPECT_EQ(Press(SDLK_KP_PERIOD), Key(keys::kDelete));
  EXPECT_EQ(Press(SDLK_KP_8, KMOD_NUM), KeyDownAction{});  // the digit comes as text
}

TEST(KeyTranslation, TextBecomesOneKeyACharacter) {
  EXPECT_EQ(TranslateTextInput("H"), std::vector<std::string>{"H"});
  EXPECT_EQ(TranslateTextInput("\xC3\xA4\xC3\xB6"), (std::vector<std::string>{"\x84", "\x94"}));  // äö
  EXPECT_EQ(TranslateTextInput("\xC3\x84\xC3\x96"), (std::vector<std::string>{"\x8E", "\x99"}));  // ÄÖ
  EXPECT_EQ(TranslateTextInput(" "), std::vector<std::string>{" "});
}

TEST(KeyTranslation, CharactersTheCodePageLacksAreDropped) {
  EXPECT_TRUE(TranslateTextInput("\xE2\x82\xAC").empty());  // €
  EXPECT_EQ(TranslateTextInput("a\xE2\x82\xAC"
                               "b"),
            (std::vector<std::string>{"a", "b"}));
  EXPECT_EQ(TranslateTextInput("a\xFF"
                               "b"),
            (std::vector<std::string>{"a", "b"}));
}

TEST(KeyTranslation, LettersOfOtherScriptsCountAsTheLatinKeyAtTheirPlace) {
  const struct {
    const char* typed;
    SDL_Scancode physical;
    bool capital;
    std::vector<std::string> keys;
  } cases[] = {
      {"\xD0\xB7", SDL_SCANCODE_P, false, {"p"}},              // Cyrillic з
      {"\xD0\xA0", SDL_SCANCODE_H, true, {"H"}},               // Cyrillic Р, shifted
      {"\xCF\x80", SDL_SCANCODE_P, false, {"p"}},              // Greek π, which the code page could show
      {"\xD7\xA7", SDL_SCANCODE_E, false, {"e"}},              // Hebrew ק
      {"\xD0\xB7", SDL_SCANCODE_7, false, {"7"}},              // a digit's place
      {"\xD0\xB7", SDL_SCANCODE_UNKNOWN, false, {}},           // text from no key press
      {"\xD0\xB7", SDL_SCANCODE_SEMICOLON, false, {}},         // no Latin letter there
      {"\xE2\x82\xAC", SDL_SCANCODE_E, false, {}},             // AltGr+E's €: a symbol, dropped
      {"\xC3\xA4", SDL_SCANCODE_APOSTROPHE, false, {"\x84"}},  // a Finnish ä stays ä
      {"k", SDL_SCANCODE_V, false, {"k"}},                     // Dvorak's K stays K
      {"\xD0\xB7\xD0\xB7", SDL_SCANCODE_P, false, {}},         // an input method's word: no single key
  };
  for (const auto& c : cases) {
    EXPECT_EQ(TranslateTextInput(c.typed, c.physical, c.capital), c.keys) << c.typed;
  }
}

TEST(KeyTranslation, GamepadButtonsGiveTheGameKeys) {
  const struct {
    SDL_GameControllerButton button;
    std::string key;
  } cases[] = {
      {SDL_CONTROLLER_BUTTON_DPAD_UP, keys::kUp},
      {SDL_CONTROLLER_BUTTON_DPAD_DOWN, keys::kDown},
      {SDL_CONTROLLER_BUTTON_DPAD_LEFT, keys::kLeft},
      {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, keys::kRight},
      {SDL_CONTROLLER_BUTTON_A, keys::kEnter},
      {SDL_CONTROLLER_BUTTON_B, keys::kEsc},
      {SDL_CONTROLLER_BUTTON_START, "p"},
      {SDL_CONTROLLER_BUTTON_X, "h"},
      {SDL_CONTROLLER_BUTTON_Y, "k"},
      {SDL_CONTROLLER_BUTTON_BACK, "e"},
      // Any other button is still a key, for the screens that wait for any key.
      {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, " "},
      {SDL_CONTROLLER_BUTTON_GUIDE, " "},
  };
  for (const auto& c : cases) EXPECT_EQ(TranslateControllerButton(c.button), c.key) << c.button;
}

TEST(KeyTranslation, StickPointsPastHalfAndRestsWithinAQuarter) {
  const struct {
    int x, y;
    std::string held, arrow;
  } cases[] = {
      {0, 0, "", ""},
      {-20000, 0, "", keys::kLeft},
      {30000, 2000, "", keys::kRight},
      {0, -32768, "", keys::kUp},
      {1000, 32767, "", keys::kDown},
      {12000, 0, "", ""},                          // not far enough to point
      {12000, 0, keys::kRight, keys::kRight},      // not back far enough to rest
      {5000, 5000, keys::kRight, ""},              // back at rest
      {-20000, 0, keys::kRight, keys::kLeft},      // flung across
      {-20000, -25000, keys::kLeft, keys::kLeft},  // a diagonal keeps the side still pushed
      {-10000, -25000, keys::kLeft, keys::kUp},    // until the other side takes over
  };
  for (const auto& c : cases) {
    EXPECT_EQ(StickArrow(c.x, c.y, c.held), c.arrow) << c.x << "," << c.y;
  }
}

}  // namespace
}  // namespace vk
