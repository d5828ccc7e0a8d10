// An artist's screen read from its file (.bin, .ans): the 80 x 25 cells,
// kept cell for cell, and what the reader has to tell the user about them.
#pragma once

#include <string>
#include <vector>

#include "maker/title/convert.hpp"

namespace maker::title {

struct ArtistScreen {
    Screen screen{};
    std::vector<std::string> warnings;  // each a line, naming the file
};

// The screen's 25 rows from `rows` rows of 160 bytes: the rows beyond 25
// cut off, missing rows blank (a space in light grey on black), with a
// warning that says which.
ArtistScreen screen_of_rows(const std::vector<std::uint8_t>& cells, int rows, const std::string& name);

}  // namespace maker::title
