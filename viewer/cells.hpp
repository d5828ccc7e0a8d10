#pragma once
// A line's bytes to the code page 437 cells that show it: tabs expanded to
// the next stop, UTF-8 decoded where the text is UTF-8, cut to 80 cells.
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include "platform/text_screen/utf8_check.hpp"

namespace viewer {

inline constexpr std::size_t LINE_LENGTH = 80;
// Tabs stop every 8 columns: at columns 9, 17, 25 and so on.
inline constexpr std::size_t TAB_WIDTH = 8;
// No character takes more than 4 bytes, so a line never shows more than
// its first 320 bytes.
inline constexpr std::size_t SHOWN_BYTES = 4 * LINE_LENGTH;

inline constexpr std::uint8_t TAB = 0x09;
inline constexpr std::uint8_t LF = 0x0A;
inline constexpr std::uint8_t CR = 0x0D;
inline constexpr std::uint8_t CTRL_Z = 0x1A;

// How a text's bytes are read.
struct Decoding {
    bool line_feed_ends_line = false;
    // Multi-byte UTF-8 sequences are characters, each shown as its code
    // page 437 cell or '?'.
    bool utf8 = false;
};

using text_screen::Utf8Check;


// The cells of the line that starts `bytes`, up to its end (CR, or LF
// where a line feed ends a line) or the end of `bytes`; at most 80.
std::size_t ShownCells(std::span<const std::uint8_t> bytes, Decoding decoding, std::span<char, LINE_LENGTH> out);

// `text` as cells, one for each character, when it is valid UTF-8 holding a
// multi-byte sequence; otherwise every byte is its own cell.
std::string decoded_cells(std::string_view text);

}  // namespace viewer
