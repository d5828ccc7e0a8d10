#pragma once
// Keys from SDL to the BIOS's character and scan codes. A key that types a
// character comes as text (SDL_TEXTINPUT); the keys that type none (Enter,
// Esc, Tab, Backspace, the function and cursor keys, Ctrl with a letter)
// come as key presses. Typed text becomes keys by the shared rule
// (platform/text_screen/text_keys.hpp).
#include <SDL.h>

#include <optional>

#include "platform/text_screen/keyboard.hpp"

namespace window {

// The BIOS key for a key press, or nothing for a key that comes as text or
// that the PC has no code for.
std::optional<text_screen::Key> key_of_press(SDL_Keycode key, Uint16 modifiers);

}  // namespace window
