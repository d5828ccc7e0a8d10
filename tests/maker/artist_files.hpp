#pragma once
// Artist-style screens written by hand, as the scene's editors write them,
// for the readers' tests and the round trips: cursor moves, a row that
// wraps at column 80, SGR 0/1/5/30-37/40-47, Ctrl-Z, a SAUCE record with a
// comment block; and screens of every glyph and attribute.
#include <cstdint>
#include <string>
#include <vector>

#include "maker/title/convert.hpp"

namespace maker_tests {

struct ArtistFile {
    const char* name;
    std::vector<std::uint8_t> bytes;
};

// The SAUCE record of a character stream (Ctrl-Z first), with `comments`
// lines of comment before it.
std::vector<std::uint8_t> sauce_record(int width, int height, int comments, std::uint8_t data_type = 1, std::uint8_t file_type = 1);

std::vector<ArtistFile> artist_files();

// Screens with every glyph and every attribute, blink bit included, from a
// seed.
maker::title::Screen random_screen(unsigned seed);

}  // namespace maker_tests
