#include "maker/title/ansi_writer.hpp"

#include <array>
#include <optional>
#include <string>

#include "maker/title/sauce.hpp"
#include "platform/text_picture/console_font.hpp"
#include "platform/text_picture/text_picture.hpp"
#include "platform/text_screen/cell.hpp"
#include "platform/text_screen/pc_colours.hpp"

namespace maker::title {
namespace {

// The pixels of a glyph's cell, as the VGA draws it, that differ from
// another's (inverted: from the other's inverse).
int pixels_apart(std::uint8_t a, std::uint8_t b, bool inverted) {
    int apart = 0;
    for (int y = 0; y < text_picture::CELL_HEIGHT; ++y) {
        for (int x = 0; x < text_picture::CELL_WIDTH; ++x) {
            const auto lit = [&](std::uint8_t g) {
                const int from = x < text_picture::GLYPH_WIDTH ? x : (text_picture::repeats_eighth_column(g) ? text_picture::GLYPH_WIDTH - 1 : -1);
                return from >= 0 && text_picture::glyph_pixel(text_picture::CONSOLE_FONT[g], from, y);
            };
            apart += (lit(a) != (lit(b) != inverted)) ? 1 : 0;
        }
    }
    return apart;
}

struct Stand_in {
    std::uint8_t glyph;
    bool inverted;  // drawn in swapped colours
};

// The carried glyph most like `glyph`, plain or inverted.
Stand_in stand_in_for(std::uint8_t glyph, bool may_invert) {
    Stand_in best{' ', false};
    int fewest = text_picture::CELL_WIDTH * text_picture::CELL_HEIGHT + 1;
    for (int g = 0; g < 256; ++g) {
        const auto candidate = static_cast<std::uint8_t>(g);
        if (!ansi_carries(candidate)) continue;
        for (const bool inverted : {false, true}) {
            if (inverted && !may_invert) continue;
            const int apart = pixels_apart(glyph, candidate, inverted);
            if (apart < fewest) {
                fewest = apart;
                best = {candidate, inverted};
            }
        }
    }
    return best;
}

// The SGR codes that take the colours from `now` to `wanted`. ANSI.SYS has
// no way to end bold or blink but SGR 0, which starts from light grey on
// black.
std::string graphics_change(text_screen::Attribute now, text_screen::Attribute wanted) {
    std::string codes;
    const auto add = [&](int code) {
        if (!codes.empty()) codes += ';';
        codes += std::to_string(code);
    };
    const auto bright = [](text_screen::Attribute a) { return (a & 0x08) != 0; };
    if ((bright(now) && !bright(wanted)) || (text_screen::blinks(now) && !text_screen::blinks(wanted))) {
        add(0);
        now = text_screen::NORMAL_ATTRIBUTE;
    }
    if (bright(wanted) && !bright(now)) add(1);
    if (text_screen::blinks(wanted) && !text_screen::blinks(now)) add(5);
    const int foreground = text_screen::foreground_of(wanted) & 7;
    const int background = text_screen::background_of(wanted);
    if (foreground != (text_screen::foreground_of(now) & 7)) add(30 + text_screen::terminal_colour_of(foreground));
    if (background != text_screen::background_of(now)) add(40 + text_screen::terminal_colour_of(background));
    return codes.empty() ? codes : "\x1B[" + codes + "m";
}

}  // namespace

int make_ansi_safe(Screen& screen) {
    std::array<std::optional<Stand_in>, 2 * 256> chosen{};  // by glyph, plain then invertible
    int changed = 0;
    for (std::size_t i = 0; i < screen.size(); i += 2) {
        const std::uint8_t glyph = screen[i];
        if (ansi_carries(glyph)) continue;
        const auto attribute = static_cast<text_screen::Attribute>(screen[i + 1]);
        // Swapped colours need a foreground the background can take.
        const bool may_invert = text_screen::foreground_of(attribute) < 8;
        auto& stand_in = chosen[static_cast<std::size_t>(glyph) * 2 + (may_invert ? 1 : 0)];
        if (!stand_in) stand_in = stand_in_for(glyph, may_invert);
        screen[i] = stand_in->glyph;
        if (stand_in->inverted) {
            screen[i + 1] = static_cast<std::uint8_t>(
                text_screen::attribute_of(text_screen::background_of(attribute), text_screen::foreground_of(attribute)) |
                (attribute & text_screen::BLINK));
        }
        ++changed;
    }
    return changed;
}

std::vector<std::uint8_t> ansi_bytes(const Screen& screen, std::string_view title) {
    // Light grey on black, the screen cleared and the cursor at its top left.
    std::string text = "\x1B[0m\x1B[2J";
    text_screen::Attribute now = text_screen::NORMAL_ATTRIBUTE;
    for (std::size_t i = 0; i < screen.size(); i += 2) {
        const auto wanted = static_cast<text_screen::Attribute>(screen[i + 1]);
        text += graphics_change(now, wanted);
        now = wanted;
        text += static_cast<char>(screen[i]);
    }
    text += "\x1B[0m";
    std::vector<std::uint8_t> out(text.begin(), text.end());
    const std::vector<std::uint8_t> sauce = ansi_screen_sauce(title, out.size());
    out.insert(out.end(), sauce.begin(), sauce.end());
    return out;
}

}  // namespace maker::title
