// Writes the seed corpora of the fuzz targets: voice files made by the
// tests' builder and small texts, one file each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/support/voc_builder.hpp"

namespace {

using test_support::VocBuilder;

void write(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: make_fuzz_seeds VOICE_DIR TEXT_DIR\n");
        return 2;
    }
    const std::filesystem::path voice = argv[1];
    const std::filesystem::path text = argv[2];
    write(voice, "terminator", VocBuilder().terminator().take());
    write(voice, "sound", VocBuilder().sound(131, 0, {0x80, 0xC0, 0x40, 0x80, 0xFF, 0x00}).terminator().take());
    write(voice, "packed", VocBuilder().sound(166, 1, {0x12, 0x34, 0x77}).continuation({0xFF, 0x00}).terminator().take());
    write(voice, "silence_marker_text",
          VocBuilder().silence(99, 131).marker(40000).text("kobalt").terminator().take());
    write(voice, "repeat", VocBuilder().start_repeat(3).sound(225, 0, {1, 2, 3}).end_repeat().terminator().take());
    write(voice, "offset_header", VocBuilder::with_header(30, 0x0114, 0x111F).raw({0, 0, 0, 0}).terminator().take());
    write(voice, "no_terminator", VocBuilder().sound(0, 0, {9, 8, 7}).take());
    // The later format's blocks, which files made elsewhere hold: 16-bit stereo, and a stereo rate.
    write(voice, "typed_sound",
          VocBuilder().block(9, 16, {0x22, 0x56, 0, 0, 16, 2, 4, 0, 0, 0, 0, 0, 0x00, 0x40, 0x00, 0xE0}).terminator().take());
    write(voice, "extended",
          VocBuilder().block(8, 4, {0x53, 0xE9, 0, 1}).sound(0, 0, {255, 1, 200, 56}).silence(9, 131).terminator().take());

    write(text, "crlf", bytes_of("first line\r\nsecond\tline\r\n\tthird\r\n"));
    write(text, "cr_only", bytes_of("one\rtwo\rthree"));
    write(text, "lf_only", bytes_of("one\ntwo\nthree\n"));
    write(text, "ctrl_z", bytes_of("before\r\n\x1a" "after\r\n"));
    write(text, "long_line", bytes_of(std::string(100, 'x') + "\r\n" + std::string(40, '\t') + "\r\n"));
    return 0;
}
