// Takes the 256 glyphs of code page 437 out of a Linux console font (PSF 1
// or 2, gzip-compressed or not) by the font's Unicode table, and writes them
// as the C++ array CONSOLE_FONT.
//
//   make_console_font FONT.psf.gz OUT.cpp
//
// Fails when the font is not 8 × 16 or has no Unicode table, or when a
// symbol of code page 437 is missing from it.
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "platform/text_screen/code_page_437.hpp"

namespace {

std::vector<std::uint8_t> read_gzip(const char* path) {
    gzFile f = gzopen(path, "rb");
    if (f == nullptr) throw std::runtime_error(std::string("cannot open ") + path);
    std::vector<std::uint8_t> data;
    std::uint8_t buffer[65536];
    int n = 0;
    while ((n = gzread(f, buffer, sizeof buffer)) > 0) data.insert(data.end(), buffer, buffer + n);
    const bool failed = n < 0;
    gzclose(f);
    if (failed) throw std::runtime_error(std::string("cannot read ") + path);
    return data;
}

std::uint32_t word32(const std::vector<std::uint8_t>& d, std::size_t at) {
    if (at + 4 > d.size()) throw std::runtime_error("the font is cut short");
    return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (static_cast<std::uint32_t>(d[at + 3]) << 24);
}

struct Font {
    std::uint32_t width = 0, height = 0, count = 0, bytes_per_glyph = 0;
    std::size_t glyphs_at = 0;
    std::map<char32_t, std::uint32_t> glyph_of;  // first glyph that shows a symbol
};

// The Unicode table of PSF 2: per glyph, UTF-8 symbols and sequences
// (sequences start with FEh) up to FFh.
void read_psf2_table(const std::vector<std::uint8_t>& d, std::size_t at, Font& font) {
    std::uint32_t glyph = 0;
    bool in_sequence = false;
    while (glyph < font.count && at < d.size()) {
        const std::uint8_t b = d[at];
        if (b == 0xFF) { ++glyph; ++at; in_sequence = false; continue; }
        if (b == 0xFE) { ++at; in_sequence = true; continue; }
        const int length = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        if (at + static_cast<std::size_t>(length) > d.size()) break;
        char32_t c = length == 1 ? b : b & (0x7F >> length);
        for (int i = 1; i < length; ++i) c = (c << 6) | (d[at + static_cast<std::size_t>(i)] & 0x3F);
        at += static_cast<std::size_t>(length);
        if (!in_sequence) font.glyph_of.emplace(c, glyph);
    }
}

// PSF 1: per glyph, UCS-2 symbols, FFFEh before sequences, FFFFh at its end.
void read_psf1_table(const std::vector<std::uint8_t>& d, std::size_t at, Font& font) {
    std::uint32_t glyph = 0;
    bool in_sequence = false;
    while (glyph < font.count && at + 1 < d.size()) {
        const char32_t c = d[at] | (d[at + 1] << 8);
        at += 2;
        if (c == 0xFFFF) { ++glyph; in_sequence = false; continue; }
        if (c == 0xFFFE) { in_sequence = true; continue; }
        if (!in_sequence) font.glyph_of.emplace(c, glyph);
    }
}

Font read_font(const std::vector<std::uint8_t>& d) {
    Font font;
    if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
        const std::uint8_t mode = d[2];
        font.width = 8;
        font.height = d[3];
        font.bytes_per_glyph = d[3];
        font.count = (mode & 0x01) != 0 ? 512 : 256;
        font.glyphs_at = 4;
        if ((mode & 0x02) == 0) throw std::runtime_error("the font has no Unicode table");
        read_psf1_table(d, font.glyphs_at + font.count * font.bytes_per_glyph, font);
    } else if (word32(d, 0) == 0x864AB572) {
        const std::uint32_t header = word32(d, 8), flags = word32(d, 12);
        font.count = word32(d, 16);
        font.bytes_per_glyph = word32(d, 20);
        font.height = word32(d, 24);
        font.width = word32(d, 28);
        font.glyphs_at = header;
        if ((flags & 0x01) == 0) throw std::runtime_error("the font has no Unicode table");
        read_psf2_table(d, font.glyphs_at + static_cast<std::size_t>(font.count) * font.bytes_per_glyph, font);
    } else {
        throw std::runtime_error("not a PSF console font");
    }
    if (font.width != 8 || font.height != 16 || font.bytes_per_glyph != 16) {
        throw std::runtime_error("the font is " + std::to_string(font.width) + " x " + std::to_string(font.height) +
                                 ", not 8 x 16");
    }
    if (font.glyphs_at + static_cast<std::size_t>(font.count) * font.bytes_per_glyph > d.size()) {
        throw std::runtime_error("the font is cut short");
    }
    return font;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_console_font FONT.psf.gz OUT.cpp\n");
        return 2;
    }
    try {
        const std::vector<std::uint8_t> data = read_gzip(argv[1]);
        const Font font = read_font(data);
        std::string out =
            "// Made by make_console_font from " + std::string(argv[1]) +
            "; do not edit.\n#include \"platform/text_picture/console_font.hpp\"\n\nnamespace text_picture {\n\n"
            "const std::array<Glyph, 256> CONSOLE_FONT{{\n";
        for (int byte = 0; byte < 256; ++byte) {
            const char32_t symbol = text_screen::unicode_of(static_cast<std::uint8_t>(byte));
            const auto found = font.glyph_of.find(symbol);
            if (found == font.glyph_of.end()) {
                char code[16];
                std::snprintf(code, sizeof code, "U+%04X", static_cast<unsigned>(symbol));
                throw std::runtime_error("the font has no glyph for " + std::string(code) + ", code page 437 byte " +
                                         std::to_string(byte));
            }
            out += "    {{";
            for (std::uint32_t row = 0; row < 16; ++row) {
                char hex[8];
                std::snprintf(hex, sizeof hex, "0x%02X", data[font.glyphs_at + found->second * 16 + row]);
                out += hex;
                if (row != 15) out += ',';
            }
            out += "}},\n";
        }
        out += "}};\n\n}  // namespace text_picture\n";
        std::ofstream file(argv[2], std::ios::binary);
        file << out;
        if (!file.flush()) throw std::runtime_error(std::string("cannot write ") + argv[2]);
    } catch (const std::exception& failure) {
        std::fprintf(stderr, "make_console_font: %s: %s\n", argv[1], failure.what());
        return 1;
    }
    return 0;
}
