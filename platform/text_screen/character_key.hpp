#pragma once
// The BIOS key for a character that a backend received as typed text.
#include <optional>

#include "platform/text_screen/code_page_437.hpp"
#include "platform/text_screen/keyboard.hpp"

namespace text_screen {

// Characters outside code page 437 give nothing.
constexpr std::optional<Key> key_of_character(char32_t value) {
    // Most terminals send DEL for the Backspace key.
    if (value == 0x7F) return ordinary_key(code::BACKSPACE);
    // Ctrl-@ sends NUL; on the PC it is an extended key of its own.
    if (value == 0) return extended_key(scan::CTRL_AT);
    if (value < 0x80) return ordinary_key(static_cast<std::uint8_t>(value));
    if (const auto c = code_page_437_of(value)) return ordinary_key(*c);
    return std::nullopt;
}

}  // namespace text_screen
