#include "platform/window/window_keys.hpp"

#include <array>

#include "platform/screen/character_key.hpp"

namespace screen::detail {
namespace {

struct SdlKey {
    SDL_Keycode sdl;
    std::uint8_t scan;
};

constexpr std::array<SdlKey, 32> extended_keys{{
    {SDLK_F1, scan::F1}, {SDLK_F2, scan::F2}, {SDLK_F3, scan::F3}, {SDLK_F4, scan::F4},
    {SDLK_F5, scan::F5}, {SDLK_F6, scan::F6}, {SDLK_F7, scan::F7}, {SDLK_F8, scan::F8},
    {SDLK_F9, scan::F9}, {SDLK_F10, scan::F10}, {SDLK_F11, scan::F11}, {SDLK_F12, scan::F12},
    {SDLK_HOME, scan::HOME}, {SDLK_UP, scan::UP}, {SDLK_PAGEUP, scan::PAGE_UP}, {SDLK_LEFT, scan::LEFT},
    {SDLK_RIGHT, scan::RIGHT}, {SDLK_END, scan::END}, {SDLK_DOWN, scan::DOWN}, {SDLK_PAGEDOWN, scan::PAGE_DOWN},
    {SDLK_INSERT, scan::INSERT}, {SDLK_DELETE, scan::DELETE},
    // The keypad with Num Lock off, where it comes as keypad keys.
    {SDLK_KP_7, scan::HOME}, {SDLK_KP_8, scan::UP}, {SDLK_KP_9, scan::PAGE_UP}, {SDLK_KP_4, scan::LEFT},
    {SDLK_KP_6, scan::RIGHT}, {SDLK_KP_1, scan::END}, {SDLK_KP_2, scan::DOWN}, {SDLK_KP_3, scan::PAGE_DOWN},
    {SDLK_KP_0, scan::INSERT}, {SDLK_KP_PERIOD, scan::DELETE},
}};

bool is_keypad_digit(SDL_Keycode key) {
    return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD;
}

}  // namespace

std::optional<Key> key_of_press(SDL_Keycode key, Uint16 modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return ordinary_key(code::ENTER);
        case SDLK_ESCAPE: return ordinary_key(code::ESC);
        case SDLK_BACKSPACE: return ordinary_key(code::BACKSPACE);
        case SDLK_TAB: return (modifiers & KMOD_SHIFT) != 0 ? extended_key(scan::SHIFT_TAB) : ordinary_key(code::TAB);
        default: break;
    }
    // With Num Lock on the keypad types digits, which come as text.
    if (is_keypad_digit(key) && (modifiers & KMOD_NUM) != 0) return std::nullopt;
    for (const SdlKey& e : extended_keys) {
        if (e.sdl == key) return extended_key(e.scan);
    }
    if (ctrl && !alt) {
        if (key >= SDLK_a && key <= SDLK_z) return ordinary_key(static_cast<std::uint8_t>(key - SDLK_a + 1));
        if (key == SDLK_2 || key == SDLK_AT) return key_of_character(0);
    }
    return std::nullopt;
}

std::vector<Key> keys_of_text(const char* utf8) {
    std::vector<Key> keys;
    const auto* p = reinterpret_cast<const unsigned char*>(utf8);
    while (*p != 0) {
        const unsigned char b = *p;
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        int i = 1;
        for (; i < length && p[i] != 0; ++i) c = (c << 6) | (p[i] & 0x3F);
        p += i;
        if (i < length) break;  // cut short
        if (const auto key = key_of_character(c)) keys.push_back(*key);
    }
    return keys;
}

}  // namespace screen::detail
