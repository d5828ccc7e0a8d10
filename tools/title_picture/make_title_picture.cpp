// make_title_picture: turns the readable source of the launcher's title
// picture (a grid of code page 437 symbols and a colour grid, see
// launcher/title_picture.txt) into the 4000-byte screen image and the image's bytes as a
// C++ initialiser list, which the launcher's sources include.
//
//   make_title_picture SOURCE IMAGE_OUT BYTES_OUT
#include <array>
#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text_screen/code_page_437.hpp"

namespace {

// Compiles a hand-edited text file into screen memory bytes, written once as raw binary and once
// as a C++ array. read_source parses the sections into a Source, make_image pairs each picture
// symbol with the colour its key names, and cpp_source prints the resulting bytes. Problems at any
// stage are thrown as exceptions and end in main, which prints them and returns 1.
constexpr int COLUMNS = 80;
constexpr int ROWS = 25;
constexpr std::size_t IMAGE_SIZE = COLUMNS * ROWS * 2;

// Puts the source line in front of the message; main adds the file name, so the user sees where to
// edit.
struct SourceError : std::runtime_error {
    SourceError(int line, const std::string& what) : std::runtime_error("line " + std::to_string(line) + ": " + what) {}
};

// Splits a UTF-8 line into code points; a malformed sequence is an error.
std::vector<char32_t> decode_utf8(const std::string& text, int line) {
    std::vector<char32_t> out;
    for (std::size_t i = 0; i < text.size();) {
        const auto lead = static_cast<unsigned char>(text[i]);
        // Number of continuation bytes after the lead byte; cp starts with the lead's payload bits
        // and gains six from each of them. E2 96 88 starts as 2, becomes 96h, then 2588h, the full
        // block.
        int extra = 0;
        char32_t cp = 0;
        if (lead < 0x80) {
            cp = lead;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1;
            cp = lead & 0x1F;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2;
            cp = lead & 0x0F;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3;
            cp = lead & 0x07;
        } else {
            throw SourceError(line, "not UTF-8");
        }
        // i + extra is the index of the sequence's last byte, so it must lie inside the text
        // before the loop below reads it.
        if (i + static_cast<std::size_t>(extra) >= text.size()) throw SourceError(line, "UTF-8 sequence cut short");
        for (int k = 1; k <= extra; ++k) {
            const auto next = static_cast<unsigned char>(text[i + static_cast<std::size_t>(k)]);
            if ((next & 0xC0) != 0x80) throw SourceError(line, "not UTF-8");
            cp = (cp << 6) | (next & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<std::size_t>(extra) + 1;
    }
    return out;
}

// stoul stops at the first character that is not a hex digit, and used tells how far it got: "1F"
// gives 31 with used 2, while "1G" stops at 1 and is refused. Empty text needs its own test,
// because there used and size are both 0.
std::uint8_t parse_hex_byte(const std::string& text, int line) {
    std::size_t used = 0;
    unsigned long value = 0;
    try {
        value = std::stoul(text, &used, 16);
    } catch (const std::exception&) {
        used = 0;
    }
    if (used != text.size() || text.empty() || value > 0xFF) throw SourceError(line, "\"" + text + "\" is not a hex byte");
    return static_cast<std::uint8_t>(value);
}

// What read_source hands to make_image: the attribute byte for each key symbol, and two grids
// indexed by row, then column. Each grid row holds exactly 80 code points, since read_grid refuses
// others.
struct Source {
    std::map<char32_t, std::uint8_t> colours;
    std::vector<std::vector<char32_t>> picture;
    std::vector<std::vector<char32_t>> colour_grid;
};

Source read_source(std::istream& in) {
    Source source;
    std::string section;
    std::string text;
    int line = 0;
    // Takes the next 25 lines as they are, so a row may be made of spaces or begin with '#' or '['
    // without being skipped or read as a section. It shares text and line with the main loop,
    // which keeps the line numbers in errors right.
    auto read_grid = [&](std::vector<std::vector<char32_t>>& grid) {
        for (int row = 0; row < ROWS; ++row) {
            if (!std::getline(in, text)) throw SourceError(line, "grid ends after " + std::to_string(row) + " of 25 rows");
            ++line;
            std::vector<char32_t> cells = decode_utf8(text, line);
            // Counts symbols, not bytes: 80 block characters take 240 bytes in UTF-8 and still
            // fit.
            if (cells.size() != COLUMNS) {
                throw SourceError(line, "grid row has " + std::to_string(cells.size()) + " cells, not 80");
            }
            grid.push_back(std::move(cells));
        }
    };
    while (std::getline(in, text)) {
        ++line;
        if (text.empty() || text[0] == '#') continue;
        if (text.front() == '[') {
            // Copied because read_grid overwrites text. The name also stays in force after a grid,
            // so entries that follow one need a [colours] header again.
            section = text;
            if (section == "[picture]") read_grid(source.picture);
            else if (section == "[colours grid]") read_grid(source.colour_grid);
            else if (section != "[colours]") throw SourceError(line, "unknown section " + section);
            continue;
        }
        // "<key> <hex byte> [comment]"
        std::istringstream fields(text);
        std::string key_text, byte_text;
        // Extraction splits at whitespace, so a space can't be a key, and what follows the second
        // field is ignored as a comment. A line starting with '#' or '[' never gets here, but with
        // a space before it either symbol can be a key.
        fields >> key_text >> byte_text;
        const std::vector<char32_t> key = decode_utf8(key_text, line);
        // A line of blanks alone yields no key and is refused here too; only truly empty lines are
        // skipped.
        if (key.size() != 1) throw SourceError(line, "a key is one symbol");
        const std::uint8_t value = parse_hex_byte(byte_text, line);
        if (section == "[colours]") {
            // A later entry for the same key replaces the earlier one.
            source.colours[key[0]] = value;
        } else {
            throw SourceError(line, "entry outside [colours]");
        }
    }
    // A grid that is not empty has all its rows, because read_grid throws on a short one.
    // make_image relies on this when it indexes without checking.
    if (source.picture.empty()) throw SourceError(line, "no [picture]");
    if (source.colour_grid.empty()) throw SourceError(line, "no [colours grid]");
    return source;
}

// Needs both grids complete, as read_source leaves them. Positions in its errors are grid rows and
// columns counted from 1, not lines of the source file.
std::array<std::uint8_t, IMAGE_SIZE> make_image(const Source& source) {
    std::array<std::uint8_t, IMAGE_SIZE> image{};
    for (int row = 0; row < ROWS; ++row) {
        for (int column = 0; column < COLUMNS; ++column) {
            const char32_t glyph = source.picture[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const char32_t key = source.colour_grid[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)];
            const std::string where = "row " + std::to_string(row + 1) + ", column " + std::to_string(column + 1);
            const std::optional<std::uint8_t> character = text_screen::code_page_437_of(glyph);
            if (!character) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(glyph));
                throw std::runtime_error(where + ": symbol " + code + " is not in code page 437");
            }
            const auto colour = source.colours.find(key);
            if (colour == source.colours.end()) throw std::runtime_error(where + ": colour key has no entry in [colours]");
            // Two bytes per cell, row by row, character first and colour second: row 1, column 2,
            // counted from 0, lands at (80 + 2) * 2 = 164, with its colour at 165.
            const std::size_t at = static_cast<std::size_t>(row * COLUMNS + column) * 2;
            image[at] = *character;
            image[at + 1] = colour->second;
        }
    }
    return image;
}

// The image's bytes as the items of a C++ initialiser list, for the
// sources that include it.
std::string cpp_source(const std::array<std::uint8_t, IMAGE_SIZE>& image) {
    std::string out = "// Made by make_title_picture from launcher/title_picture.txt; edit that file instead.\n";
    char number[8];
    for (std::size_t i = 0; i < image.size(); ++i) {
        if (i % 16 == 0) out += "   ";
        std::snprintf(number, sizeof number, " 0x%02X,", image[i]);
        out += number;
        if (i % 16 == 15) out += '\n';
    }
    return out;
}

void write_file(const std::string& path, const void* data, std::size_t size) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(static_cast<const char*>(data), static_cast<std::streamsize>(size));
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 4) {
        std::fprintf(stderr, "usage: make_title_picture SOURCE IMAGE_OUT BYTES_OUT\n");
        return 2;
    }
    try {
        std::ifstream in(argv[1]);
        if (!in) throw std::runtime_error("cannot open " + std::string(argv[1]));
        const auto image = make_image(read_source(in));
        write_file(argv[2], image.data(), image.size());
        const std::string cpp = cpp_source(image);
        write_file(argv[3], cpp.data(), cpp.size());
    } catch (const std::exception& e) {
        std::fprintf(stderr, "make_title_picture: %s: %s\n", argv[1], e.what());
        return 1;
    }
    return 0;
}
