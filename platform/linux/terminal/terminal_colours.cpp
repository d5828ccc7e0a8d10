#include "platform/linux/terminal/terminal_colours.hpp"
#include "platform/linux/terminal/curses.hpp"


#include "platform/text_screen/pc_colours.hpp"

namespace terminal {
namespace {

constexpr int PAIRS_SIXTEEN = 16 * 8;  // foreground 0-15 on background 0-7
constexpr int PAIRS_EIGHT = 8 * 8;

// Eight colours: pair 0 is the terminal's default, which the set-up
// declares to be light grey on black; black on black takes its number.
constexpr int eight_colour_pair(int foreground, int background) {
    const int index = background * 8 + (foreground & 7);
    constexpr int GREY_ON_BLACK = 7;
    if (index == GREY_ON_BLACK) return 0;
    if (index == 0) return GREY_ON_BLACK;
    return index;
}

bool can_put_palette_back() {
    const char* reset = tigetstr(const_cast<char*>("oc"));
    return reset != nullptr && reset != reinterpret_cast<char*>(-1);
}

// curses counts colour levels from 0 to 1000: 255 becomes 1000 and 170 becomes 666.
constexpr short curses_level(std::uint8_t level) { return static_cast<short>(level * 1000 / 255); }

}  // namespace

ColourSetup set_up_colours() {
    ColourSetup setup;
    if (!has_colors() || start_color() == ERR) return setup;
    // Strictly more than 128, because pair 0 is left alone and the last pair is 1 + 7 * 16 + 15 =
    // 128.
    if (COLORS >= 16 && COLOR_PAIRS > PAIRS_SIXTEEN) {
        setup.depth = ColourDepth::sixteen;
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 16; ++fg) {
                init_pair(static_cast<short>(1 + bg * 16 + fg), static_cast<short>(text_screen::terminal_colour_of(fg)),
                          static_cast<short>(text_screen::terminal_colour_of(bg)));
            }
        }
        // A changed palette can outlast the program, so it is touched only when terminfo has a
        // string ("oc") to reset it.
        if (can_change_color() && can_put_palette_back()) {
            for (int c = 0; c < 16; ++c) {
                const text_screen::Rgb& rgb = text_screen::PC_PALETTE[static_cast<std::size_t>(c)];
                init_color(static_cast<short>(text_screen::terminal_colour_of(c)), curses_level(rgb.red), curses_level(rgb.green),
                           curses_level(rgb.blue));
            }
            setup.palette_set = true;
        }
        return setup;
    }
    if (COLORS >= 8 && COLOR_PAIRS >= PAIRS_EIGHT) {
        setup.depth = ColourDepth::eight;
        assume_default_colors(COLOR_WHITE, COLOR_BLACK);
        for (int bg = 0; bg < 8; ++bg) {
            for (int fg = 0; fg < 8; ++fg) {
                const int pair = eight_colour_pair(fg, bg);
                // Pair 0 already has its colours from assume_default_colors.
                if (pair != 0) {
                    init_pair(static_cast<short>(pair), static_cast<short>(text_screen::terminal_colour_of(fg)),
                              static_cast<short>(text_screen::terminal_colour_of(bg)));
                }
            }
        }
    }
    return setup;
}

Look look_of(ColourDepth depth, text_screen::Attribute attribute) {
    const int fg = text_screen::foreground_of(attribute);
    const int bg = text_screen::background_of(attribute);
    unsigned long attrs = text_screen::blinks(attribute) ? A_BLINK : A_NORMAL;
    switch (depth) {
        // The same formula as in set_up_colours: 15 on 1 is pair 1 + 16 + 15 = 32.
        case ColourDepth::sixteen: return {attrs, 1 + bg * 16 + fg, false};
        case ColourDepth::eight:
            if ((fg & 8) != 0) attrs |= A_BOLD;
            return {attrs, eight_colour_pair(fg, bg), false};
        case ColourDepth::none: break;
    }
    // Without colour: light backgrounds as reverse video, bright as bold,
    // and a character in its own background colour stays unseen.
    if (bg != 0) attrs |= A_REVERSE;
    if ((fg & 8) != 0) attrs |= A_BOLD;
    // Only this case needs the blank flag, since with colours the pair itself hides the character.
    // The full foreground is compared, so 8 on 0 is still drawn, in bold.
    return {attrs, 0, fg == bg};
}

}  // namespace terminal
