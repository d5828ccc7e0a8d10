#include "platform/linux/terminal/terminal_keys.hpp"
#include "platform/linux/terminal/curses.hpp"

#include <array>
#include <utility>

#include "platform/text_screen/character_key.hpp"

namespace terminal {
namespace {

struct CursesKey {
    int curses;
    std::uint8_t scan;
};

constexpr std::array<CursesKey, 26> EXTENDED_KEYS{{
    {KEY_F(1), text_screen::scan::F1}, {KEY_F(2), text_screen::scan::F2}, {KEY_F(3), text_screen::scan::F3}, {KEY_F(4), text_screen::scan::F4},
    {KEY_F(5), text_screen::scan::F5}, {KEY_F(6), text_screen::scan::F6}, {KEY_F(7), text_screen::scan::F7}, {KEY_F(8), text_screen::scan::F8},
    {KEY_F(9), text_screen::scan::F9}, {KEY_F(10), text_screen::scan::F10}, {KEY_F(11), text_screen::scan::F11}, {KEY_F(12), text_screen::scan::F12},
    {KEY_HOME, text_screen::scan::HOME}, {KEY_UP, text_screen::scan::UP}, {KEY_PPAGE, text_screen::scan::PAGE_UP}, {KEY_LEFT, text_screen::scan::LEFT},
    {KEY_RIGHT, text_screen::scan::RIGHT}, {KEY_END, text_screen::scan::END}, {KEY_DOWN, text_screen::scan::DOWN}, {KEY_NPAGE, text_screen::scan::PAGE_DOWN},
    {KEY_IC, text_screen::scan::INSERT}, {KEY_DC, text_screen::scan::DELETE}, {KEY_BTAB, text_screen::scan::SHIFT_TAB},
    // The keypad's corners, and the names some terminals give Home and End.
    {KEY_A1, text_screen::scan::HOME}, {KEY_FIND, text_screen::scan::HOME}, {KEY_SELECT, text_screen::scan::END},
}};

constexpr std::array<CursesKey, 4> MORE_KEYPAD{{
    {KEY_A3, text_screen::scan::PAGE_UP}, {KEY_C1, text_screen::scan::END}, {KEY_C3, text_screen::scan::PAGE_DOWN}, {KEY_LL, text_screen::scan::END},
}};

constexpr std::array<std::pair<const char*, int>, 30> EXTRA_SEQUENCES{{
    {"\033[1~", KEY_HOME}, {"\033[4~", KEY_END}, {"\033[7~", KEY_HOME}, {"\033[8~", KEY_END},
    {"\033[H", KEY_HOME}, {"\033[F", KEY_END}, {"\033OH", KEY_HOME}, {"\033OF", KEY_END},
    {"\033[A", KEY_UP}, {"\033[B", KEY_DOWN}, {"\033[C", KEY_RIGHT}, {"\033[D", KEY_LEFT},
    {"\033OA", KEY_UP}, {"\033OB", KEY_DOWN}, {"\033OC", KEY_RIGHT}, {"\033OD", KEY_LEFT},
    {"\033[5~", KEY_PPAGE}, {"\033[6~", KEY_NPAGE}, {"\033[2~", KEY_IC}, {"\033[3~", KEY_DC},
    {"\033OP", KEY_F(1)}, {"\033OQ", KEY_F(2)}, {"\033OR", KEY_F(3)}, {"\033OS", KEY_F(4)},
    {"\033[11~", KEY_F(1)}, {"\033[12~", KEY_F(2)}, {"\033[13~", KEY_F(3)}, {"\033[14~", KEY_F(4)},
    {"\033[[A", KEY_F(1)}, {"\033[Z", KEY_BTAB},
}};

}  // namespace

void define_extra_keys() {
    for (const auto& [sequence, key] : EXTRA_SEQUENCES) {
        // Sequences the terminfo entry already knows, or that clash with
        // one of its own, are left as curses has them.
        if (key_defined(sequence) == 0) define_key(sequence, key);
    }
}

std::optional<text_screen::Key> key_of(bool is_key_code, unsigned value) {
    if (is_key_code) {
        const int k = static_cast<int>(value);
        if (k == KEY_BACKSPACE) return text_screen::ordinary_key(text_screen::code::BACKSPACE);
        if (k == KEY_ENTER) return text_screen::ordinary_key(text_screen::code::ENTER);
        for (const CursesKey& e : EXTENDED_KEYS) {
            if (e.curses == k) return text_screen::extended_key(e.scan);
        }
        for (const CursesKey& e : MORE_KEYPAD) {
            if (e.curses == k) return text_screen::extended_key(e.scan);
        }
        return std::nullopt;
    }
    return text_screen::key_of_character(static_cast<char32_t>(value));
}

}  // namespace terminal
