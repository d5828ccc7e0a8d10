// The artist's formats as the title command reads and writes them: the
// .ans reader on hand-written screens, the .ans writer read back, the .bin
// reader and the SAUCE record.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "maker/host.hpp"
#include "maker/title/ansi_reader.hpp"
#include "maker/title/ansi_writer.hpp"
#include "maker/title/bin_format.hpp"
#include "maker/title/sauce.hpp"
#include "tests/maker/artist_files.hpp"

namespace {

using maker::title::Screen;
using maker_tests::ArtistFile;

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

struct Cell {
    int row, column;
    std::uint8_t character, attribute;
};

std::pair<std::uint8_t, std::uint8_t> cell_at(const Screen& s, int row, int column) {
    const auto at = static_cast<std::size_t>(row * 80 + column) * 2;
    return {s[at], s[at + 1]};
}

const ArtistFile& artist_file(const std::string& name) {
    static const std::vector<ArtistFile> files = maker_tests::artist_files();
    return *std::find_if(files.begin(), files.end(), [&](const ArtistFile& f) { return f.name == name; });
}

// Hand-written screens and the cells they must give, with the warnings.
struct ReaderCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::vector<Cell> cells;
    std::vector<std::string> warnings;  // each a part of one warning, in order
};

std::vector<ReaderCase> reader_cases() {
    return {
        {"cursor_moves", artist_file("cursor_moves").bytes,
         {{0, 0, 'H', 0x0C}, {0, 1, 'o', 0x1E}, {4, 9, 'X', 0x1E}, {2, 10, 'Y', 0x1E}, {2, 14, 'Q', 0x02},
          {2, 15, '!', 0x02}, {9, 0, 't', 0x02}, {3, 14, 'v', 0x02}, {4, 10, ' ', 0x07}},
         {"10 rows; padded to 25"}},
        {"wrap_at_80", artist_file("wrap_at_80").bytes,
         {{0, 79, 0xDB, 0x03}, {1, 0, 0xB1, 0x05}, {1, 79, 0xB1, 0x05}, {2, 4, 0xB1, 0x05}, {2, 5, ' ', 0x07}, {3, 0, 'a', 0x07}},
         {"4 rows; padded"}},
        // The walk's cell of SGR 3f;4b is at column f * 8 + b, bold when
        // 30 + f + 40 + b is a multiple of 3, blinking when of 5; ANSI's
        // red (1) is the PC's 4, its blue (4) the PC's 1, its yellow (3) the PC's brown (6).
        {"sgr_colours", artist_file("sgr_colours").bytes,
         {{0, 0, 0xB1, 0x80}, {0, 1, 0xB2, 0x40}, {0, 12, 0xB0, 0x9C}, {0, 63, 0xB0, 0x7F}, {0, 27, 0xB1, 0x66},
          {1, 0, 0xB1, 0x80}, {1, 64, ' ', 0x07}},
         {"2 rows; padded"}},
        {"ctrl_z", artist_file("ctrl_z").bytes, {{0, 0, 'b', 0x4F}, {1, 0, ' ', 0x07}}, {"1 row; padded"}},
        {"sauce_with_comments", artist_file("sauce_with_comments").bytes,
         {{0, 0, 0xC9, 0x09}, {0, 79, 0xBB, 0x09}, {1, 0, 0xBA, 0x01}, {1, 79, 0xBA, 0x01}, {2, 0, ' ', 0x07}}, {"2 rows; padded"}},
        {"full_screen", artist_file("full_screen").bytes, {{0, 0, 0xB0, 0x60}, {24, 79, 0xB0 + (24 + 79) % 4, 0x60}, {3, 5, 0xB0, 0x36}}, {}},
        {"lf_alone_starts_a_row", bytes_of("ab\ncd"), {{1, 0, 'c', 0x07}, {1, 2, ' ', 0x07}}, {"2 rows"}},
        {"rows_beyond_25_cut", bytes_of(std::string(30 * 80, 'x')), {{24, 79, 'x', 0x07}}, {"30 rows; cut to the first 25"}},
        {"unknown_escapes_said_once", bytes_of("a\x1B[1;2;3tb\x1B[?25hc\x1B[38;5;2md\x1B" "7e"),
         {{0, 0, 'a', 0x07}, {0, 1, 'b', 0x07}, {0, 2, 'c', 0x07}, {0, 3, 'd', 0x07}, {0, 4, '7', 0x07}, {0, 5, 'e', 0x07}},
         {"escape sequence ESC[1;2;3t unknown, ignored (and 2 more", "1 row"}},
        {"wrap_off_overwrites_the_last_column", bytes_of("\x1B[=7l" + std::string(79, '.') + "xyz\x1B[=7hq"),
         {{0, 78, '.', 0x07}, {0, 79, 'q', 0x07}, {1, 0, ' ', 0x07}}, {"1 row"}},
        {"erase_line_and_display", bytes_of("abcdef\x1B[1;3H\x1B[44m\x1B[K\r\n\x1B[0mgh\x1B[2Jij"),
         {{0, 0, 'i', 0x07}, {0, 2, ' ', 0x07}, {1, 0, ' ', 0x07}}, {"1 row"}},
        {"erase_to_line_end_in_colour", bytes_of("abcdef\x1B[1;3H\x1B[44m\x1B[K"), {{0, 1, 'b', 0x07}, {0, 2, ' ', 0x17}, {0, 79, ' ', 0x17}}, {"1 row"}},
        {"reverse_and_conceal", bytes_of("\x1B[1;31;42m\x1B[7mr\x1B[27;8mc"), {{0, 0, 'r', 0x4A}, {0, 1, 'c', 0x22}}, {"1 row"}},
        {"utf8_symbols_as_their_glyphs", bytes_of("\xE2\x96\x91\xE2\x98\xBA\xC3\xA9\xE2\x82\xAC"),
         {{0, 0, 0xB0, 0x07}, {0, 1, 0x01, 0x07}, {0, 2, 0x82, 0x07}, {0, 3, '?', 0x07}}, {"1 row", "1 symbol has no code page 437 glyph"}},
        {"sauce_with_an_ibm_font_says_cp437", [] {
             auto b = bytes_of("\xE2\x96\x93");
             auto s = maker_tests::sauce_record(80, 1, 0);
             const std::string font = "IBM VGA";
             std::copy(font.begin(), font.end(), s.end() - 22);
             b.insert(b.end(), s.begin(), s.end());
             return b;
         }(),
         {{0, 0, 0xE2, 0x07}, {0, 1, 0x96, 0x07}, {0, 2, 0x93, 0x07}}, {"1 row"}},
        {"cp437_bytes_not_utf8", bytes_of("\xB0\xE9\x80"), {{0, 0, 0xB0, 0x07}, {0, 1, 0xE9, 0x07}, {0, 2, 0x80, 0x07}}, {"1 row"}},
        {"sauce_width_40_wraps_there", [] {
             auto b = bytes_of(std::string(50, 'w'));
             const auto s = maker_tests::sauce_record(40, 2, 0);
             b.insert(b.end(), s.begin(), s.end());
             return b;
         }(),
         {{0, 39, 'w', 0x07}, {0, 40, ' ', 0x07}, {1, 9, 'w', 0x07}, {1, 10, ' ', 0x07}}, {"2 rows"}},
        {"cursor_moves_stop_at_the_edges", bytes_of("\x1B[99A\x1B[99Da\x1B[200Cb\x1B[1;500Hc"),
         {{0, 0, 'a', 0x07}, {0, 79, 'c', 0x07}, {1, 0, ' ', 0x07}}, {"1 row"}},
    };
}

void PrintTo(const ReaderCase& c, std::ostream* out) { *out << c.name; }

class AnsiReader : public testing::TestWithParam<ReaderCase> {};

TEST_P(AnsiReader, DrawsTheCellsAndSaysWhatItChanged) {
    const ReaderCase& c = GetParam();
    const maker::title::ArtistScreen read = maker::title::read_ansi(c.bytes, "art.ans");
    for (const Cell& expected : c.cells) {
        const auto [character, attribute] = cell_at(read.screen, expected.row, expected.column);
        EXPECT_EQ(character, expected.character) << "row " << expected.row << " column " << expected.column;
        EXPECT_EQ(attribute, expected.attribute) << "row " << expected.row << " column " << expected.column;
    }
    ASSERT_EQ(read.warnings.size(), c.warnings.size()) << testing::PrintToString(read.warnings);
    for (std::size_t i = 0; i < c.warnings.size(); ++i) {
        EXPECT_NE(read.warnings[i].find(c.warnings[i]), std::string::npos) << read.warnings[i];
        EXPECT_EQ(read.warnings[i].rfind("art.ans: ", 0), 0u) << read.warnings[i];
    }
}

INSTANTIATE_TEST_SUITE_P(HandWritten, AnsiReader, testing::ValuesIn(reader_cases()),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(AnsiReader, RefusesASauceWidthBeyond80) {
    auto bytes = bytes_of("wide");
    const auto sauce = maker_tests::sauce_record(200, 25, 1);
    bytes.insert(bytes.end(), sauce.begin(), sauce.end());
    try {
        maker::title::read_ansi(bytes, "wide.ans");
        FAIL() << "read a 200-column screen";
    } catch (const maker::Refusal& refused) {
        EXPECT_STREQ(refused.what(), "wide.ans: is 200 columns wide (its SAUCE record says so); a title screen is 80");
    }
}

// What the writer makes, read back, is the screen it was given, cell for
// cell: for hand-written screens and for screens of every glyph (made safe
// for ANSI) and every attribute, blink included.
std::vector<std::pair<std::string, Screen>> written_screens() {
    std::vector<std::pair<std::string, Screen>> screens;
    for (const ArtistFile& f : maker_tests::artist_files()) screens.emplace_back(f.name, maker::title::read_ansi(f.bytes, f.name).screen);
    for (unsigned seed = 1; seed <= 6; ++seed) screens.emplace_back("random_" + std::to_string(seed), maker_tests::random_screen(seed));
    Screen blank{};
    screens.emplace_back("zeros", blank);
    return screens;
}

TEST(AnsiWriter, ReadsBackAsTheScreenItWrote) {
    for (auto [name, screen] : written_screens()) {
        maker::title::make_ansi_safe(screen);
        const std::vector<std::uint8_t> ans = maker::title::ansi_bytes(screen, name);
        const maker::title::ArtistScreen back = maker::title::read_ansi(ans, name);
        EXPECT_EQ(back.screen, screen) << name;
        EXPECT_TRUE(back.warnings.empty()) << name << ": " << back.warnings.front();
        // No CR LF and no code beyond ANSI.SYS's: ESC [ digits ; m, and the clear at the start.
        const std::string text(ans.begin(), ans.begin() + static_cast<std::ptrdiff_t>(maker::title::find_sauce(ans)->content_size));
        EXPECT_EQ(text.rfind("\x1B[0m\x1B[2J", 0), 0u) << name;
        for (std::size_t at = text.find('\x1B', 8); at != std::string::npos; at = text.find('\x1B', at + 1)) {
            const std::size_t end = text.find_first_not_of("0123456789;", at + 2);
            ASSERT_NE(end, std::string::npos) << name;
            EXPECT_EQ(text[end], 'm') << name << " at " << at;
            EXPECT_EQ(text[at + 1], '[') << name;
        }
        EXPECT_EQ(text.find("\r\n"), std::string::npos) << name;
    }
}

TEST(AnsiWriter, EndsWithCtrlZAndTheRecordOfAnAnsiScreenForTheVga) {
    const std::vector<std::uint8_t> ans = maker::title::ansi_bytes(maker_tests::random_screen(9), "a title longer than thirty-five letters");
    ASSERT_GE(ans.size(), 129u);
    const auto sauce = maker::title::find_sauce(ans);
    ASSERT_TRUE(sauce);
    EXPECT_EQ(ans[ans.size() - 129], 0x1A);
    EXPECT_EQ(sauce->content_size, ans.size() - 129);
    EXPECT_EQ(sauce->data_type, 1);
    EXPECT_EQ(sauce->file_type, 1);
    EXPECT_EQ(sauce->width, 80);
    EXPECT_EQ(sauce->height, 25);
    EXPECT_EQ(sauce->flags, 0x04) << "9-pixel letter spacing, no iCE colours";
    EXPECT_EQ(sauce->font, "IBM VGA");
    const std::uint32_t file_size = ans[ans.size() - 128 + 90] | (ans[ans.size() - 128 + 91] << 8) | (ans[ans.size() - 128 + 92] << 16);
    EXPECT_EQ(file_size, sauce->content_size);
    EXPECT_EQ(std::string(ans.end() - 128 + 7, ans.end() - 128 + 42), "a title longer than thirty-five let");
}

TEST(AnsiWriter, GlyphsItCannotCarryBecomeTheirLikenesses) {
    Screen screen{};
    for (std::size_t i = 0; i < screen.size(); i += 2) {
        screen[i] = ' ';
        screen[i + 1] = 0x07;
    }
    const std::vector<std::uint8_t> uncarried = {0, 7, 8, 9, 10, 13, 26, 27};
    for (std::size_t i = 0; i < uncarried.size(); ++i) {
        screen[i * 2] = uncarried[i];
        screen[i * 2 + 1] = 0x1E;  // bright: no swapped colours
        screen[(i + 80) * 2] = uncarried[i];
        screen[(i + 80) * 2 + 1] = 0x42;
    }
    Screen safe = screen;
    EXPECT_EQ(maker::title::make_ansi_safe(safe), 16);
    for (std::size_t i = 0; i < safe.size(); i += 2) EXPECT_TRUE(maker::title::ansi_carries(safe[i])) << i / 2;
    EXPECT_EQ(safe[0], ' ') << "code 0 is a blank, as the space is";
    EXPECT_EQ(safe[1], 0x1E);
    // The inverse bullet on red and green: a small dot with the colours swapped.
    EXPECT_EQ(safe[160 + 4 + 1], 0x24);
    Screen again = safe;
    EXPECT_EQ(maker::title::make_ansi_safe(again), 0);
}

struct BinCase {
    const char* name;
    std::vector<std::uint8_t> bytes;
    std::string refusal;  // empty: read, with `warning`
    std::string warning;
};

std::vector<BinCase> bin_cases() {
    const auto screen = maker_tests::random_screen(3);
    const std::vector<std::uint8_t> whole(screen.begin(), screen.end());
    const auto with = [&](std::vector<std::uint8_t> a, const std::vector<std::uint8_t>& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    return {
        {"exactly_4000", whole, "", ""},
        {"with_sauce", with(whole, maker_tests::sauce_record(80, 25, 0, 5, 40)), "", ""},
        {"with_sauce_and_comments", with(whole, maker_tests::sauce_record(80, 25, 3, 5, 40)), "", ""},
        {"3999_bytes", {whole.begin(), whole.end() - 1}, "bin: is 3999 bytes, not whole rows of 80 cells", ""},
        {"24_rows_padded", {whole.begin(), whole.end() - 160}, "", "24 rows; padded to 25"},
        {"50_rows_cut", with(whole, whole), "", "50 rows; cut to the first 25"},
        {"sauce_of_160_columns", with(with(whole, whole), maker_tests::sauce_record(160, 25, 0, 5, 80)), "is 160 columns wide", ""},
    };
}

void PrintTo(const BinCase& c, std::ostream* out) { *out << c.name; }

class BinReader : public testing::TestWithParam<BinCase> {};

TEST_P(BinReader, TakesWholeRowsOf80Cells) {
    const BinCase& c = GetParam();
    try {
        const maker::title::ArtistScreen read = maker::title::read_bin(c.bytes, "t.bin");
        EXPECT_TRUE(c.refusal.empty()) << "read what it should refuse";
        EXPECT_TRUE(std::equal(read.screen.begin(), read.screen.end() - (c.bytes.size() < 4000 ? 160 : 0), c.bytes.begin()));
        if (c.warning.empty()) {
            EXPECT_TRUE(read.warnings.empty());
        } else {
            ASSERT_EQ(read.warnings.size(), 1u);
            EXPECT_NE(read.warnings[0].find(c.warning), std::string::npos) << read.warnings[0];
        }
    } catch (const maker::Refusal& refused) {
        ASSERT_FALSE(c.refusal.empty()) << refused.what();
        EXPECT_NE(std::string(refused.what()).find(c.refusal), std::string::npos) << refused.what();
    }
}

INSTANTIATE_TEST_SUITE_P(Files, BinReader, testing::ValuesIn(bin_cases()), [](const auto& info) { return std::string(info.param.name); });

}  // namespace
