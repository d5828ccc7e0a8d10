#include "tests/maker/artist_files.hpp"

#include <random>

namespace maker_tests {
namespace {

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::string sgr_walk() {
    // Every foreground on every background once, bold and blink in turn.
    std::string text = "\x1B[0m";
    for (int f = 30; f <= 37; ++f) {
        for (int b = 40; b <= 47; ++b) {
            const bool bold = (f + b) % 3 == 0;
            const bool blink = (f + b) % 5 == 0;
            text += "\x1B[0;" + std::string(bold ? "1;" : "") + (blink ? "5;" : "") + std::to_string(f) + ";" + std::to_string(b) + "m";
            text += static_cast<char>(0xB0 + (f + b) % 3);
        }
    }
    return text + "\x1B[0m\r\n";
}

}  // namespace

std::vector<std::uint8_t> sauce_record(int width, int height, int comments, std::uint8_t data_type, std::uint8_t file_type) {
    std::string block = "\x1A";
    if (comments > 0) block += "COMNT";
    std::vector<std::uint8_t> out(block.begin(), block.end());
    if (comments > 0) {
        for (int i = 0; i < comments; ++i) {
            std::string line = "comment line " + std::to_string(i) + " ESC[31m not drawn";
            line.resize(64, ' ');
            out.insert(out.end(), line.begin(), line.end());
        }
    }
    std::vector<std::uint8_t> record(128, ' ');
    const std::string id = "SAUCE00by hand";
    std::copy(id.begin(), id.end(), record.begin());
    std::fill(record.begin() + 90, record.end(), 0);
    record[94] = data_type;
    record[95] = file_type;
    record[96] = static_cast<std::uint8_t>(width);
    record[97] = static_cast<std::uint8_t>(width >> 8);
    record[98] = static_cast<std::uint8_t>(height);
    record[99] = static_cast<std::uint8_t>(height >> 8);
    record[104] = static_cast<std::uint8_t>(comments);
    record[105] = 0x04;
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

std::vector<ArtistFile> artist_files() {
    std::vector<ArtistFile> files;
    files.push_back({"cursor_moves",
                     bytes_of("\x1B[2J\x1B[1;33;44mtop left\x1B[5;10HX\x1B[2AY\x1B[3CZ\x1B[s\x1B[10;1H\x1B[0;32mten"
                              "\x1B[u!\x1B[2DQ\x1B[B\x1B[Dv\x1B[H\x1B[1;31mH\x1B[0m\r\n")});
    files.push_back({"wrap_at_80",
                     bytes_of("\x1B[0;36m" + std::string(80, '\xDB') + "\x1B[35m" + std::string(85, '\xB1') + "\x1B[0m\r\nafter\r\n")});
    files.push_back({"sgr_colours", bytes_of(sgr_walk() + sgr_walk())});
    {
        auto bytes = bytes_of("\x1B[1;37;41mbefore Ctrl-Z\x1B[0m\r\n\x1A" "after it, not drawn\r\n");
        files.push_back({"ctrl_z", bytes});
    }
    {
        auto bytes = bytes_of("\x1B[0;1;34m\xC9" + std::string(78, '\xCD') + "\xBB\x1B[0;34m\xBA\x1B[78C\xBA\x1B[0m\r\n");
        const auto sauce = sauce_record(80, 3, 2);
        bytes.insert(bytes.end(), sauce.begin(), sauce.end());
        files.push_back({"sauce_with_comments", bytes});
    }
    {
        // A full screen: 25 rows of 80, each wrapping by itself.
        std::string text = "\x1B[0m";
        for (int r = 0; r < 25; ++r) {
            text += "\x1B[" + std::to_string(30 + r % 8) + ";" + std::to_string(40 + (r + 3) % 8) + "m";
            for (int c = 0; c < 80; ++c) text += static_cast<char>(0xB0 + (r + c) % 4);
        }
        files.push_back({"full_screen", bytes_of(text)});
    }
    return files;
}

maker::title::Screen random_screen(unsigned seed) {
    std::mt19937 random(seed);
    maker::title::Screen screen{};
    for (auto& byte : screen) byte = static_cast<std::uint8_t>(random());
    return screen;
}

}  // namespace maker_tests
