#pragma once
// The BIOS keys for text a backend received as typed, in UTF-8 (a window's
// text input, a page's key names of one character). Characters outside
// code page 437 give nothing; a sequence cut short ends the text.
#include <string_view>
#include <vector>

#include "platform/text_screen/keyboard.hpp"

namespace text_screen {

std::vector<Key> keys_of_text(std::string_view utf8);

}  // namespace text_screen
