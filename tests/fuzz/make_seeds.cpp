// Writes the seed corpora of the fuzz targets: voice files made by the
// tests' builder, small texts, small pictures and artist's .ans screens,
// one file each.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "tests/maker/artist_files.hpp"
#include "tests/support/png_builder.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using test_support::VocBuilder;

// Replaces a seed of the same name but leaves other files in the folder alone. Binary mode keeps
// the bytes as given.
void write(const std::filesystem::path& dir, const std::string& name, const std::vector<std::uint8_t>& bytes) {
    std::filesystem::create_directories(dir);
    std::ofstream out(dir / name, std::ios::binary);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// A literal passed here is cut at its first zero byte, since it becomes a std::string first.
std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

}  // namespace

int main(int argc, char** argv) {
    if (argc != 5) {
        std::fprintf(stderr, "usage: make_fuzz_seeds VOICE_DIR TEXT_DIR PICTURE_DIR ANSI_DIR\n");
        return 2;
    }
    const std::filesystem::path voice = argv[1];
    const std::filesystem::path text = argv[2];
    const std::filesystem::path picture = argv[3];
    const std::filesystem::path ansi = argv[4];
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

    std::vector<std::uint8_t> pixels;
    for (int i = 0; i < 4 * 3 * 4; ++i) pixels.push_back(static_cast<std::uint8_t>(i * 23));
    write(picture, "rgb.png", test_support::png_file(4, 4, 3, pixels));
    write(picture, "rgba.png", test_support::png_file(4, 3, 4, pixels));
    write(picture, "grey_alpha.png", test_support::png_file(8, 3, 2, pixels));
    write(picture, "claims_too_much.png", test_support::png_claiming(4000, 4000));
    // BMP: 2 x 2, 24-bit; TGA: 2 x 1, true colour; the start of a JPEG and a GIF.
    write(picture, "small.bmp", {'B', 'M', 70, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0, 40, 0, 0, 0, 2, 0, 0, 0, 2, 0, 0, 0, 1, 0, 24, 0,
                                 0, 0, 0, 0, 16, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 255, 0, 0, 0, 255, 0, 0, 0,
                                 0, 0, 255, 255, 255, 255, 0, 0});
    write(picture, "small.tga", {0, 0, 2, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2, 0, 1, 0, 24, 0x20, 1, 2, 3, 4, 5, 6});
    write(picture, "gif_header", bytes_of("GIF89a\x02\x00\x02\x00\x80\x00\x00\x00\x00\x00\xff\xff\xff,\x00\x00\x00\x00\x02\x00\x02\x00\x00\x02\x02" "D\x01\x00;"));

    for (const maker_tests::ArtistFile& f : maker_tests::artist_files()) write(ansi, f.name, f.bytes);
    write(ansi, "utf8", bytes_of("\xE2\x96\x91\xE2\x96\x92\x1B[1;31m\xE2\x96\x93\r\n"));
    write(ansi, "modes_and_unknowns", bytes_of("\x1B[=7l\x1B[?25h\x1B[1;2;3t\x1B[38;5;9m\x1B[2J\x1B[K\x1B[1J\x1B" "c"));
    return 0;
}
