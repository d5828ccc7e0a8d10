// Key presses and typed text in the window as the BIOS gives them.
#include <gtest/gtest.h>

#include "platform/linux/window/window_keys.hpp"
#include "platform/text_screen/text_keys.hpp"

namespace {

using text_screen::extended_key;
using text_screen::Key;
using text_screen::ordinary_key;
namespace scan = text_screen::scan;
namespace code = text_screen::code;

// One row of the table below. An empty `bios` means the press itself gives no key, as for a
// letter, which comes later as typed text, or for Shift held alone.
struct Press {
    const char* name;
    SDL_Keycode key;
    Uint16 modifiers;
    std::optional<Key> bios;
};

// Found by GoogleTest through the argument's namespace; without it a failure would show the row as
// raw bytes instead of its name.
void PrintTo(const Press& p, std::ostream* os) { *os << p.name; }

class WindowKeyPress : public testing::TestWithParam<Press> {};

TEST_P(WindowKeyPress, GivesTheBiosKey) {
    EXPECT_EQ(window::key_of_press(GetParam().key, GetParam().modifiers), GetParam().bios);
}

// The names become part of the test names, so they must be unique and hold only letters, digits
// and underscores. Ctrl with a letter gives the letter's place in the alphabet: c is 3, z is 26.
// AltGr shows up as Ctrl and Alt together, so q with both must not turn into Ctrl-Q (17). The same
// keypad key is End or nothing, depending on KMOD_NUM.
INSTANTIATE_TEST_SUITE_P(
    Keys, WindowKeyPress,
    testing::Values(Press{"enter", SDLK_RETURN, KMOD_NONE, ordinary_key(code::ENTER)},
                    Press{"keypad_enter", SDLK_KP_ENTER, KMOD_NONE, ordinary_key(code::ENTER)},
                    Press{"esc", SDLK_ESCAPE, KMOD_NONE, ordinary_key(code::ESC)},
                    Press{"backspace", SDLK_BACKSPACE, KMOD_NONE, ordinary_key(code::BACKSPACE)},
                    Press{"tab", SDLK_TAB, KMOD_NONE, ordinary_key(code::TAB)},
                    Press{"shift_tab", SDLK_TAB, KMOD_LSHIFT, extended_key(scan::SHIFT_TAB)},
                    Press{"f1", SDLK_F1, KMOD_NONE, extended_key(scan::F1)},
                    Press{"f3", SDLK_F3, KMOD_NONE, extended_key(scan::F3)},
                    Press{"f10", SDLK_F10, KMOD_NONE, extended_key(scan::F10)},
                    Press{"f12", SDLK_F12, KMOD_NONE, extended_key(scan::F12)},
                    Press{"page_down", SDLK_PAGEDOWN, KMOD_NONE, extended_key(scan::PAGE_DOWN)},
                    Press{"page_up", SDLK_PAGEUP, KMOD_NONE, extended_key(scan::PAGE_UP)},
                    Press{"home", SDLK_HOME, KMOD_NONE, extended_key(scan::HOME)},
                    Press{"end", SDLK_END, KMOD_NONE, extended_key(scan::END)},
                    Press{"up", SDLK_UP, KMOD_NONE, extended_key(scan::UP)},
                    Press{"delete", SDLK_DELETE, KMOD_NONE, extended_key(scan::DELETE)},
                    Press{"keypad_end_num_lock_off", SDLK_KP_1, KMOD_NONE, extended_key(scan::END)},
                    Press{"keypad_1_num_lock_on", SDLK_KP_1, KMOD_NUM, std::nullopt},
                    Press{"ctrl_c", SDLK_c, KMOD_LCTRL, ordinary_key(3)},
                    Press{"ctrl_z", SDLK_z, KMOD_RCTRL, ordinary_key(26)},
                    Press{"ctrl_at", SDLK_2, KMOD_LCTRL, extended_key(scan::CTRL_AT)},
                    Press{"letter_comes_as_text", SDLK_a, KMOD_NONE, std::nullopt},
                    Press{"altgr_letter_comes_as_text", SDLK_q, KMOD_LCTRL | KMOD_LALT, std::nullopt},
                    Press{"shift_alone", SDLK_LSHIFT, KMOD_NONE, std::nullopt}),
    [](const testing::TestParamInfo<Press>& info) { return std::string(info.param.name); });

TEST(WindowText, TypedCharactersInCodePage437AndNothingForOthers) {
    // Seven UTF-8 characters of one to four bytes go in and five keys come out. The Z at the end
    // shows that reading picks up at the right byte after the two characters that are left out.
    const std::vector<Key> keys = text_screen::keys_of_text("a \xC3\xA9\xE2\x96\x91\xE2\x82\xAC\xF0\x9F\x98\x80Z");
    // a, blank, é (82h), ░ (B0h); € and the emoji are not in code page 437.
    EXPECT_EQ(keys, (std::vector<Key>{ordinary_key('a'), ordinary_key(' '), ordinary_key(0x82), ordinary_key(0xB0),
                                      ordinary_key('Z')}));
    // E2h opens a three-byte character, but only two bytes are there: no key comes out, not even
    // for the bytes present.
    EXPECT_EQ(text_screen::keys_of_text("\xE2\x96"), std::vector<Key>{});  // cut short
}

}  // namespace
