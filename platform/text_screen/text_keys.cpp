/*
 * Decodes UTF-8 one sequence at a time and passes each character to key_of_character.
 */
#include "platform/text_screen/text_keys.hpp"

#include "platform/text_screen/character_key.hpp"

namespace text_screen {

std::vector<Key> keys_of_text(std::string_view utf8) {
    std::vector<Key> keys;
    std::size_t at = 0;
    while (at < utf8.size()) {
        const auto b = static_cast<unsigned char>(utf8[at]);
        const std::size_t length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (at + length > utf8.size()) break;  // cut short
        // The shift leaves the lead byte's own bits: for C3 A9, length 2 gives the mask 1F, so c
        // starts at 3 and the next byte makes it E9.
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (std::size_t i = 1; i < length; ++i) c = (c << 6) | (static_cast<unsigned char>(utf8[at + i]) & 0x3F);
        at += length;
        if (const auto key = key_of_character(c)) keys.push_back(*key);
    }
    return keys;
}

}  // namespace text_screen
