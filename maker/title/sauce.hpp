// SAUCE, the record the scene's files carry at their end: 128 bytes that
// begin "SAUCE", perhaps a comment block before them ("COMNT" and 64 bytes
// a line), and the Ctrl-Z that ends the file's own content before both.
#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace maker::title {

inline constexpr std::size_t SAUCE_SIZE = 128;
inline constexpr std::uint8_t END_OF_FILE = 0x1A;  // Ctrl-Z

// The record's data types and file types this program knows.
inline constexpr std::uint8_t SAUCE_CHARACTER = 1;    // data type: character streams
inline constexpr std::uint8_t SAUCE_ANSI = 1;         // ... file type ANSi
inline constexpr std::uint8_t SAUCE_BINARY_TEXT = 5;  // data type: .bin, file type = width / 2

struct Sauce {
    std::uint8_t data_type = 0;
    std::uint8_t file_type = 0;
    std::uint16_t width = 0;   // TInfo1: columns of a character stream
    std::uint16_t height = 0;  // TInfo2: its lines
    std::uint8_t flags = 0;
    std::string font;
    // The file's own bytes: everything before the Ctrl-Z, the comment block
    // and the record.
    std::size_t content_size = 0;
};

// The record at the end of a file's bytes, if there is one.
std::optional<Sauce> find_sauce(std::span<const std::uint8_t> bytes);

// Ctrl-Z and the record of an 80 x 25 ANSi screen for the VGA: font
// "IBM VGA", 9-pixel letter spacing, no iCE colours. `title` is cut to
// the record's 35 characters; `content_size` is the screen's own bytes.
std::vector<std::uint8_t> ansi_screen_sauce(std::string_view title, std::size_t content_size);

}  // namespace maker::title
