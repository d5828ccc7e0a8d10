#pragma once
// The PC's attributes in curses terms: 16 colours where the terminal has
// them (the exact PC palette where it lets its colours be set and put
// back), 8 colours with bold for the bright ones, or no colour at all.
#include <cstdint>

#include "platform/text_screen/cell.hpp"

namespace terminal {

enum class ColourDepth { none, eight, sixteen };

struct ColourSetup {
    ColourDepth depth = ColourDepth::none;
    bool palette_set = false;  // the terminal's colours 0-15 now hold the PC palette
};

// Called once after curses has started.
ColourSetup set_up_colours();

struct Look {
    unsigned long attributes;  // curses attr_t
    int pair;
    bool blank;  // the character cannot be seen: draw a space
};

Look look_of(ColourDepth depth, text_screen::Attribute attribute);

}  // namespace terminal
