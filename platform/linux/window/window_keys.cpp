#include "platform/linux/window/window_keys.hpp"

#include <array>

#include "platform/text_screen/character_key.hpp"

namespace window {
namespace {

struct SdlKey {
    SDL_Keycode sdl;
    std::uint8_t scan;
};

constexpr std::array<SdlKey, 32> EXTENDED_KEYS{{
    {SDLK_F1, text_screen::scan::F1}, {SDLK_F2, text_screen::scan::F2}, {SDLK_F3, text_screen::scan::F3}, {SDLK_F4, text_screen::scan::F4},
    {SDLK_F5, text_screen::scan::F5}, {SDLK_F6, text_screen::scan::F6}, {SDLK_F7, text_screen::scan::F7}, {SDLK_F8, text_screen::scan::F8},
    {SDLK_F9, text_screen::scan::F9}, {SDLK_F10, text_screen::scan::F10}, {SDLK_F11, text_screen::scan::F11}, {SDLK_F12, text_screen::scan::F12},
    {SDLK_HOME, text_screen::scan::HOME}, {SDLK_UP, text_screen::scan::UP}, {SDLK_PAGEUP, text_screen::scan::PAGE_UP}, {SDLK_LEFT, text_screen::scan::LEFT},
    {SDLK_RIGHT, text_screen::scan::RIGHT}, {SDLK_END, text_screen::scan::END}, {SDLK_DOWN, text_screen::scan::DOWN}, {SDLK_PAGEDOWN, text_screen::scan::PAGE_DOWN},
    {SDLK_INSERT, text_screen::scan::INSERT}, {SDLK_DELETE, text_screen::scan::DELETE},
    // The keypad with Num Lock off, where it comes as keypad keys.
    {SDLK_KP_7, text_screen::scan::HOME}, {SDLK_KP_8, text_screen::scan::UP}, {SDLK_KP_9, text_screen::scan::PAGE_UP}, {SDLK_KP_4, text_screen::scan::LEFT},
    {SDLK_KP_6, text_screen::scan::RIGHT}, {SDLK_KP_1, text_screen::scan::END}, {SDLK_KP_2, text_screen::scan::DOWN}, {SDLK_KP_3, text_screen::scan::PAGE_DOWN},
    {SDLK_KP_0, text_screen::scan::INSERT}, {SDLK_KP_PERIOD, text_screen::scan::DELETE},
}};

bool is_keypad_digit(SDL_Keycode key) {
    // SDL numbers the keypad digits 1 to 9 and then 0, so this range covers all ten.
    return (key >= SDLK_KP_1 && key <= SDLK_KP_0) || key == SDLK_KP_PERIOD;
}

}  // namespace

std::optional<text_screen::Key> key_of_press(SDL_Keycode key, Uint16 modifiers) {
    const bool ctrl = (modifiers & KMOD_CTRL) != 0;
    const bool alt = (modifiers & KMOD_ALT) != 0;
    switch (key) {
        case SDLK_RETURN:
        case SDLK_KP_ENTER: return text_screen::ordinary_key(text_screen::code::ENTER);
        case SDLK_ESCAPE: return text_screen::ordinary_key(text_screen::code::ESC);
        case SDLK_BACKSPACE: return text_screen::ordinary_key(text_screen::code::BACKSPACE);
        case SDLK_TAB: return (modifiers & KMOD_SHIFT) != 0 ? text_screen::extended_key(text_screen::scan::SHIFT_TAB) : text_screen::ordinary_key(text_screen::code::TAB);
        default: break;
    }
    // With Num Lock on the keypad types digits, which come as text.
    if (is_keypad_digit(key) && (modifiers & KMOD_NUM) != 0) return std::nullopt;
    for (const SdlKey& e : EXTENDED_KEYS) {
        if (e.sdl == key) return text_screen::extended_key(e.scan);
    }
    if (ctrl && !alt) {
        if (key >= SDLK_a && key <= SDLK_z) return text_screen::ordinary_key(static_cast<std::uint8_t>(key - SDLK_a + 1));
        if (key == SDLK_2 || key == SDLK_AT) return text_screen::key_of_character(0);
    }
    return std::nullopt;
}

}  // namespace window
