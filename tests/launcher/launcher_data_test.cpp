// The launcher's data and the tools that make it: the voice clip as the
// player reads it, voc_wrap's voice files, and the title picture with the
// tool that builds it from its source.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "launcher/title_picture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::TempDir;
using test_support::VocBuilder;

fs::path tool(const std::string& name) { return fs::path(KOBALT_TOOLS_DIR) / name; }

TEST(VoiceClip, IsAVoiceFileWithTextSoundAndSilenceThatThePlayerReadsToTheEnd) {
    TempDir dir;
    test_support::RunOptions options;
    options.env.emplace_back("VORPA_AUDIO", "file:" + (dir / "clip.wav").string());
    const RunResult described =
        test_support::run(test_support::program("vorpa"), {(fs::path(KOBALT_SOURCE_DIR) / "launcher" / "KOBALT.DAT").string()}, options);
    EXPECT_EQ(described.exit_code, 0) << described.out;
    // Text (the whole 20000-character field), sound, silence, sound, terminator.
    std::string text = "KOBALT voice clip, 8000 Hz";
    text.resize(20000, ' ');
    const std::string expected = "\r\n" + text + "\r\nSound: 8516 bytes at 8000 Hz, UNPACKED" + "\r\nSilence: 0.3999 s" +
                                 "\r\nSound: 18825 bytes at 8000 Hz, UNPACKED" + "\r\n";
    EXPECT_EQ(described.out, expected);
}

TEST(VocWrap, WrapsItemsInOrderIntoTheVoiceFileFormat) {
    TempDir dir;
    const std::vector<std::uint8_t> samples{0x80, 0xFF, 0x00, 0x7F};
    dir.write("samples.raw", samples);
    const RunResult wrapped = test_support::run(
        tool("voc_wrap"),
        {(dir / "out.voc").string(), "text:Hi", "sound:" + (dir / "samples.raw").string(), "silence:0.5", "silence:0.000125"});
    ASSERT_EQ(wrapped.exit_code, 0) << wrapped.err;
    const std::vector<std::uint8_t> expected =
        VocBuilder().text("Hi").sound(131, 0, samples).silence(3999, 131).silence(0, 131).terminator().take();
    EXPECT_EQ(test_support::read_file(dir / "out.voc"), expected);
}

TEST(VocWrap, RefusesWhatTheFormatCannotHold) {
    TempDir dir;
    for (const std::vector<std::string>& items : std::vector<std::vector<std::string>>{
             {"silence:9"}, {"silence:0"}, {"silence:abc"}, {"sound:" + (dir / "missing.raw").string()}, {"noise:1"}, {"text"}}) {
        const RunResult refused = test_support::run(tool("voc_wrap"), [&] {
            std::vector<std::string> args{(dir / "out.voc").string()};
            args.insert(args.end(), items.begin(), items.end());
            return args;
        }());
        EXPECT_EQ(refused.exit_code, 1) << items[0];
        EXPECT_NE(refused.err.find("voc_wrap: "), std::string::npos) << items[0];
    }
    // A file too short to leave the write buffer before the close.
    const RunResult full = test_support::run(tool("voc_wrap"), {"/dev/full", "text:Hi"});
    EXPECT_EQ(full.exit_code, 1);
    EXPECT_NE(full.err.find("voc_wrap: cannot write /dev/full"), std::string::npos) << full.err;
}

int cells_where(bool (*test)(std::uint8_t character, std::uint8_t attribute)) {
    int count = 0;
    for (std::size_t at = 0; at < launcher::TITLE_PICTURE.size(); at += 2) {
        if (test(launcher::TITLE_PICTURE[at], launcher::TITLE_PICTURE[at + 1])) ++count;
    }
    return count;
}

TEST(TitlePicture, IsMostlyOnMagentaMadeOfBlocksLinesAndLettersWithAFewBlinkingCells) {
    EXPECT_GT(cells_where([](std::uint8_t, std::uint8_t a) { return ((a >> 4) & 7) == 5; }), 1000);
    const int blinking = cells_where([](std::uint8_t, std::uint8_t a) { return (a & 0x80) != 0; });
    EXPECT_GT(blinking, 0);
    EXPECT_LT(blinking, 20);
    EXPECT_GT(cells_where([](std::uint8_t c, std::uint8_t) { return c == 0xDB; }), 0);  // full block
    EXPECT_GT(cells_where([](std::uint8_t c, std::uint8_t) { return c == 0xDC || c == 0xDF; }), 0);  // half blocks
    EXPECT_GT(cells_where([](std::uint8_t c, std::uint8_t) { return c == 0xC4 || c == 0xCD; }), 0);  // lines
    EXPECT_GT(cells_where([](std::uint8_t c, std::uint8_t) { return (c | 0x20) >= 'a' && (c | 0x20) <= 'z'; }), 0);
}

TEST(TitlePicture, BuiltImageIsTheArrayInTheProgram) {
    const std::vector<std::uint8_t> image = test_support::read_file(KOBALT_TITLE_PICTURE_IMAGE);
    ASSERT_EQ(image.size(), launcher::TITLE_PICTURE_SIZE);
    EXPECT_TRUE(std::equal(image.begin(), image.end(), launcher::TITLE_PICTURE.begin()));
}

// A source of one colour and one symbol, with `picture_row` as row 1.
std::string picture_source(const std::string& picture_row, const std::string& colours) {
    std::string source = "# test\n[colours]\n" + colours + "\n\n[picture]\n" + picture_row + "\n";
    for (int row = 2; row <= 25; ++row) source += std::string(80, ' ') + "\n";
    source += "\n[colours grid]\n";
    for (int row = 1; row <= 25; ++row) source += std::string(80, 'm') + "\n";
    return source;
}

TEST(TitlePictureTool, MakesTheCellsFromSymbolsAndColourKeys) {
    TempDir dir;
    std::string row = "█▀a";
    row += std::string(77, ' ');
    dir.write("picture.txt", picture_source(row, "m DE   blinking yellow on magenta"));
    const RunResult made = test_support::run(tool("make_title_picture"),
                                             {(dir / "picture.txt").string(), (dir / "T.BIN").string(), (dir / "t.cpp").string()});
    ASSERT_EQ(made.exit_code, 0) << made.err;
    const std::vector<std::uint8_t> image = test_support::read_file(dir / "T.BIN");
    ASSERT_EQ(image.size(), 4000u);
    EXPECT_EQ(std::vector<std::uint8_t>(image.begin(), image.begin() + 8), (std::vector<std::uint8_t>{0xDB, 0xDE, 0xDF, 0xDE, 'a', 0xDE, ' ', 0xDE}));
    EXPECT_EQ(image[3999], 0xDE);
}

struct BadSource {
    const char* name;
    std::string source;
    std::string complaint;
};
void PrintTo(const BadSource& c, std::ostream* os) { *os << c.name; }

class TitlePictureToolRefuses : public ::testing::TestWithParam<BadSource> {};

TEST_P(TitlePictureToolRefuses, SaysWhereAndWhy) {
    TempDir dir;
    dir.write("picture.txt", GetParam().source);
    const RunResult made = test_support::run(tool("make_title_picture"),
                                             {(dir / "picture.txt").string(), (dir / "T.BIN").string(), (dir / "t.cpp").string()});
    EXPECT_EQ(made.exit_code, 1);
    EXPECT_NE(made.err.find(GetParam().complaint), std::string::npos) << made.err;
    EXPECT_FALSE(fs::exists(dir / "T.BIN"));
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TitlePictureToolRefuses,
    ::testing::Values(BadSource{"short_row", picture_source(std::string(79, ' '), "m 5D"), "line 6: grid row has 79 cells, not 80"},
                      BadSource{"unknown_colour_key", picture_source(std::string(80, ' '), "x 5D"), "row 1, column 1: colour key"},
                      BadSource{"symbol_outside_code_page", picture_source("€" + std::string(79, ' '), "m 5D"),
                                "symbol U+20AC is not in code page 437"},
                      BadSource{"bad_attribute", picture_source(std::string(80, ' '), "m 5G"), "line 3: \"5G\" is not a hex byte"},
                      BadSource{"missing_rows", "[colours]\nm 5D\n[picture]\n" + std::string(80, ' ') + "\n", "grid ends after 1 of 25 rows"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
