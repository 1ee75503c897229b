// Turning the keyboard's and the gamepad's SDL events into the machine's key values and the window's own
// shortcuts.
#pragma once

#include <SDL_gamecontroller.h>
#include <SDL_keycode.h>
#include <SDL_scancode.h>

#include <string>
#include <string_view>
#include <vector>

#include "hosts/shell/ShellWindow.h"
#include "hosts/shell/WindowKeys.h"

namespace vk {

// The keys without a character (arrows, Enter, Esc, ...), Ctrl+letter, and Alt+Enter / F11 / Alt+F4. A printable
// key gives Nothing: its character comes from the text input, as the keyboard layout, dead keys and input
// method make it, so that each press becomes one key value and never two.
KeyDownAction TranslateKeyDown(SDL_Keycode keycode, Uint16 modifiers, bool repeat);

// The key values of typed text (SDL_TEXTINPUT's UTF-8): one a character, those code page 437 lacks dropped. A
// single letter of a script other than Latin counts as the Latin letter or digit at the `physical` key that
// typed it (a capital with `capital`), so that under a Cyrillic, Greek or Hebrew layout H, P, K, E and the
// digits are where they are on the keys; Latin layouts (Dvorak, AZERTY, Finnish, German) keep their characters.
// SDL_SCANCODE_UNKNOWN when no key press came with the text.
std::vector<std::string> TranslateTextInput(std::string_view utf8, SDL_Scancode physical = SDL_SCANCODE_UNKNOWN,
                                            bool capital = false);

// The key value of an SDL game controller's button (KeyOfPadButton).
std::string TranslateControllerButton(SDL_GameControllerButton button);

}  // namespace vk
