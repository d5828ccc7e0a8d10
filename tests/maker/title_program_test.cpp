// The real kobalt-make title as a user runs it: bad input of every kind
// refused with a line naming the file and nothing written; the .ans it
// writes read back as the .bin written with it; and its pictures against
// ansilove's drawing of the same .ans and .bin.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <iostream>
#include <map>
#include <set>

#include "platform/picture_coding/picture_coding.hpp"
#include "platform/text_picture/console_font.hpp"
#include "platform/text_picture/text_picture.hpp"
#include "platform/text_screen/pc_colours.hpp"
#include "tests/maker/artist_files.hpp"
#include "tests/maker/picture_files.hpp"
#include "tests/support/png_builder.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;
using test_support::RunResult;
using test_support::TempDir;

RunResult make_title(const TempDir& dir, std::vector<std::string> arguments) {
    arguments.insert(arguments.begin(), "title");
    test_support::RunOptions options;
    options.cwd = dir.path();
    return test_support::run(test_support::program("kobalt-make"), arguments, options);
}

std::vector<std::uint8_t> bytes_of(const std::string& text) { return {text.begin(), text.end()}; }

std::set<std::string> names_in(const TempDir& dir) {
    std::set<std::string> names;
    for (const auto& entry : fs::recursive_directory_iterator(dir.path())) names.insert(fs::relative(entry.path(), dir.path()).string());
    return names;
}

// ---------------------------------------------------------------- bad input

// Each case: its inputs, the command line, how it ends and what it says.
// A refusal (exit code 1 or 2) writes nothing; input that looks odd but is
// taken (exit code 0) writes every OUT and says what it changed, once.
struct BadInput {
    const char* name;
    std::function<void(const TempDir&)> files;  // the inputs the case needs
    std::vector<std::string> arguments;
    int exit_code;
    std::vector<std::string> said;  // each a part of standard error
    std::string said_once = "";     // stands exactly once, when given
};

void PrintTo(const BadInput& c, std::ostream* out) { *out << c.name; }

std::vector<std::uint8_t> jpeg_with_a_wrong_length() {
    std::vector<std::uint8_t> jpeg = maker_tests::jpeg_of(maker_tests::gradient(64, 48));
    // The quantisation table's segment claims far more bytes than the file holds.
    for (std::size_t i = 2; i + 3 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xDB) {
            jpeg[i + 2] = 0xFF;
            jpeg[i + 3] = 0xF0;
            break;
        }
    }
    return jpeg;
}

std::vector<std::uint8_t> jpeg_with_a_huffman_table_too_large() {
    std::vector<std::uint8_t> jpeg = maker_tests::jpeg_of(maker_tests::gradient(64, 48));
    // The first table's counts of codes by length add up to 16 x 20 = 320, beyond 256.
    for (std::size_t i = 2; i + 21 < jpeg.size(); ++i) {
        if (jpeg[i] == 0xFF && jpeg[i + 1] == 0xC4) {
            std::fill(jpeg.begin() + static_cast<std::ptrdiff_t>(i + 5), jpeg.begin() + static_cast<std::ptrdiff_t>(i + 21), 20);
            break;
        }
    }
    return jpeg;
}

std::vector<BadInput> bad_inputs() {
    const auto png = maker_tests::png_of(maker_tests::gradient(40, 30));
    return {
        {"missing_file", [](const TempDir&) {}, {"missing.png", "out.bin"}, 1, {"kobalt-make title: missing.png: cannot open it: No such file"}},
        {"empty_file", [](const TempDir& d) { d.write("empty.png", ""); }, {"empty.png", "out.bin"}, 1, {"kobalt-make title: empty.png: is empty"}},
        {"truncated_png", [png](const TempDir& d) { d.write("cut.png", std::span(png).first(png.size() / 2)); }, {"cut.png", "out.bin", "out.png"}, 1,
         {"kobalt-make title: cut.png: damaged"}},
        {"jpeg_with_a_wrong_length", [](const TempDir& d) { d.write("bad.jpg", jpeg_with_a_wrong_length()); }, {"bad.jpg", "out.ans"}, 1,
         {"kobalt-make title: bad.jpg: damaged"}},
        {"jpeg_with_a_huffman_table_of_320_codes", [](const TempDir& d) { d.write("codes.jpg", jpeg_with_a_huffman_table_too_large()); },
         {"codes.jpg", "out.bin"}, 1, {"kobalt-make title: codes.jpg: damaged: a JPEG Huffman table of more than 256 codes"}},
        {"not_a_picture", [](const TempDir& d) { d.write("notes.txt", "just words\n"); }, {"notes.txt", "out.bin"}, 1,
         {"kobalt-make title: notes.txt: not a picture in a format this program reads"}},
        {"png_of_30000_by_30000", [](const TempDir& d) { d.write("huge.png", test_support::png_claiming(30000, 30000)); },
         {"huge.png", "out.bin"}, 1, {"kobalt-make title: huge.png: is 30000 x 30000 pixels; the largest picture taken has sides of at most 16384"}},
        {"png_of_10000_by_10000_beyond_64_mpixel", [](const TempDir& d) { d.write("big.png", test_support::png_claiming(10000, 10000)); },
         {"big.png", "out.bin"}, 1, {"big.png: is 10000 x 10000 pixels", "at most 64 Mpixel"}},
        {"bin_of_3999_bytes", [](const TempDir& d) { d.write("short.bin", std::string(3999, 'x')); }, {"short.bin", "out.ans"}, 1,
         {"kobalt-make title: short.bin: is 3999 bytes, not whole rows of 80 cells"}},
        {"ans_of_200_columns", [](const TempDir& d) {
             auto bytes = bytes_of(std::string(400, 'w'));
             const auto sauce = maker_tests::sauce_record(200, 2, 0);
             bytes.insert(bytes.end(), sauce.begin(), sauce.end());
             d.write("wide.ans", bytes);
         },
         {"wide.ans", "out.bin"}, 1, {"kobalt-make title: wide.ans: is 200 columns wide (its SAUCE record says so); a title screen is 80"}},
        {"out_in_a_folder_that_does_not_exist", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "good.bin", "nowhere/out.ans"}, 1,
         {"kobalt-make title: nowhere/out.ans: cannot write it: No such file or directory"}},
        {"out_a_folder", [png](const TempDir& d) {
             d.write("p.png", png);
             fs::create_directory(d / "taken.png");
         },
         {"p.png", "good.bin", "taken.png"}, 1, {"kobalt-make title: taken.png: cannot write it: Is a directory"}},
        {"out_of_an_unknown_extension", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "good.bin", "out.jpg"}, 2,
         {"kobalt-make title: out.jpg: not a kind of OUT this command writes (it ends .bin, .ans or .png)", "usage: kobalt-make title"}},
        {"out_the_picture_itself", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "p.png"}, 2, {"p.png: is the PICTURE too"}},
        {"no_out", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png"}, 2, {"kobalt-make title: no OUT given"}},
        {"gamma_beyond_its_range", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "o.bin", "--gamma", "20"}, 2,
         {"kobalt-make title: --gamma 20: out of range (it takes 0.1 to 10)"}},
        {"brightness_not_a_number", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "o.bin", "--brightness=bright"}, 2,
         {"kobalt-make title: --brightness bright: not a number (it takes -1 to 1)"}},
        {"contrast_below_its_range", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "o.bin", "--contrast", "-0.5"}, 2,
         {"--contrast -0.5: out of range (it takes 0 to 4)"}},
        {"contrast_without_a_value", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "o.bin", "--contrast"}, 2,
         {"kobalt-make title: --contrast: needs a value"}},
        {"fit_and_fill", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "o.bin", "--fit", "--fill"}, 2, {"--fit and --fill: choose one"}},
        {"unknown_glyph_set", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "o.bin", "--glyphs", "runes"}, 2,
         {"--glyphs runes: not a glyph set (it takes all, shades or blocks)"}},
        {"unknown_option", [png](const TempDir& d) { d.write("p.png", png); }, {"p.png", "o.bin", "--sharpen"}, 2, {"--sharpen: no such option"}},
        // Taken, with what it changed said once.
        {"picture_of_one_pixel", [](const TempDir& d) { d.write("dot.png", maker_tests::png_of(maker_tests::flat(1, 1, 255, 85, 85))); },
         {"dot.png", "o.bin", "o.ans", "o.png"}, 0, {"kobalt-make title: dot.png: 1 x 1 pixels read in", "far SSIM"}, ""},
        {"ans_with_unknown_escapes", [](const TempDir& d) { d.write("odd.ans", "\x1B[1;2;3tone\x1B[2;3;4ttwo\x1B[38;5;9mthree\x1B" "c\r\n"); },
         {"odd.ans", "o.bin"}, 0, {"kobalt-make title: warning: odd.ans: escape sequence ESC[1;2;3t unknown, ignored (and 3 more unknown ones)",
                                "odd.ans: 80 x 25 cells, kept cell for cell"},
         "escape sequence"},
        {"ans_of_200_columns_without_sauce_wraps_at_80", [](const TempDir& d) {
             std::string text;
             for (int r = 0; r < 12; ++r) text += std::string(200, static_cast<char>('a' + r)) + "\r\n";
             d.write("long.ans", text);
         },
         {"long.ans", "o.bin"}, 0, {"warning: long.ans: 36 rows; cut to the first 25"}, "rows"},
        {"bin_of_24_rows", [](const TempDir& d) { d.write("short.bin", std::string(3840, '\x11')); }, {"short.bin", "o.bin", "--gamma", "2"}, 0,
         {"warning: short.bin: 24 rows; padded to 25 with blank rows", "warning: short.bin: kept cell for cell; --gamma changes nothing"}, ""},
        {"bin_with_glyphs_an_ans_cannot_carry", [](const TempDir& d) { d.write("codes.bin", std::string(4000, '\x07')); }, {"codes.bin", "o.bin", "o.ans"}, 0,
         {"warning: codes.bin: 2000 cells hold glyphs an .ans cannot carry (0, 7-10, 13, 26, 27); given the nearest ones it can, in every OUT"}, ""},
        {"aspect_without_a_png", [](const TempDir& d) { d.write("p.png", maker_tests::png_of(maker_tests::gradient(8, 8))); }, {"p.png", "o.bin", "--aspect"}, 0,
         {"warning: --aspect changes nothing without a .png OUT"}, ""},
    };
}

class BadTitleInput : public testing::TestWithParam<BadInput> {};

TEST_P(BadTitleInput, IsRefusedWithALineNamingTheFileAndNothingWrittenOrTakenAndSaidOnce) {
    const BadInput& c = GetParam();
    const TempDir dir;
    c.files(dir);
    const std::set<std::string> before = names_in(dir);
    const RunResult r = make_title(dir, c.arguments);
    EXPECT_EQ(r.signal, 0);
    EXPECT_EQ(r.exit_code, c.exit_code) << r.err;
    for (const std::string& part : c.said) EXPECT_NE(r.err.find(part), std::string::npos) << r.err;
    if (!c.said_once.empty()) {
        EXPECT_EQ(r.err.find(c.said_once), r.err.rfind(c.said_once)) << r.err;
    }
    EXPECT_EQ(r.out, "");
    if (c.exit_code == 0) {
        for (std::size_t i = 1; i < c.arguments.size() && !c.arguments[i].starts_with("-"); ++i) {
            EXPECT_TRUE(fs::exists(dir / c.arguments[i])) << c.arguments[i];
            if (c.arguments[i].ends_with(".bin")) {
                EXPECT_EQ(fs::file_size(dir / c.arguments[i]), 4000u);
            }
        }
        return;
    }
    // Not one OUT, not a temporary file.
    EXPECT_EQ(names_in(dir), before);
    // Refused before any pixel is allocated: within 100 MB of what a run
    // that reads nothing takes (the sanitizers' own memory included), far
    // below the 300 MB and more that the claimed pictures' pixels take.
    static const long baseline = [] {
        const TempDir empty;
        return make_title(empty, {"missing.png", "o.bin"}).max_rss_kib;
    }();
    EXPECT_LT(r.max_rss_kib, baseline + 100 * 1024);
}

INSTANTIATE_TEST_SUITE_P(Table, BadTitleInput, testing::ValuesIn(bad_inputs()), [](const auto& info) { return std::string(info.param.name); });


TEST(TitleCommand, WritesOverAnOldOutWhole) {
    const TempDir dir;
    dir.write("p.png", maker_tests::png_of(maker_tests::gradient(64, 48)));
    dir.write("o.bin", "an older file");
    const RunResult r = make_title(dir, {"p.png", "o.bin"});
    ASSERT_EQ(r.exit_code, 0) << r.err;
    EXPECT_EQ(fs::file_size(dir / "o.bin"), 4000u);
    EXPECT_EQ(names_in(dir), (std::set<std::string>{"o.bin", "p.png"}));
}

// ------------------------------------------- round trips, and ansilove's view

// The pictures of the set, and screens of every glyph and attribute.
std::vector<std::pair<std::string, std::vector<std::uint8_t>>> title_inputs() {
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs = {
        {"gradient.png", maker_tests::png_of(maker_tests::gradient(320, 240))},
        {"bars.png", maker_tests::png_of(maker_tests::colour_bars(640, 480))},
        {"checker.bmp", maker_tests::bmp_of(maker_tests::checkerboard(200, 150, 10))},
        {"noise.tga", maker_tests::tga_of(maker_tests::noise(120, 90, 5))},
        {"dark.jpg", maker_tests::jpeg_of(maker_tests::flat(160, 120, 20, 10, 30))},
        {"bright.webp", maker_tests::webp_of(maker_tests::flat(160, 120, 250, 240, 200))},
        {"tall.png", maker_tests::png_of(maker_tests::gradient(30, 300))},
    };
    for (unsigned seed = 1; seed <= 3; ++seed) {
        const auto screen = maker_tests::random_screen(seed);
        inputs.emplace_back("random" + std::to_string(seed) + ".bin", std::vector<std::uint8_t>(screen.begin(), screen.end()));
    }
    for (const maker_tests::ArtistFile& f : maker_tests::artist_files()) inputs.emplace_back(std::string(f.name) + ".ans", f.bytes);
    return inputs;
}

TEST(TitleRoundTrip, TheAnsReadBackIsTheBinWrittenWithIt) {
    for (const auto& [name, bytes] : title_inputs()) {
        const TempDir dir;
        dir.write(name, bytes);
        const RunResult made = make_title(dir, {name, "o.bin", "o.ans"});
        ASSERT_EQ(made.exit_code, 0) << name << ": " << made.err;
        const RunResult back = make_title(dir, {"o.ans", "back.bin"});
        ASSERT_EQ(back.exit_code, 0) << name << ": " << back.err;
        EXPECT_EQ(back.err.find("warning"), std::string::npos) << name << ": " << back.err;
        EXPECT_EQ(test_support::read_file(dir / "back.bin"), test_support::read_file(dir / "o.bin")) << name;
        if (name.ends_with(".bin") || name.ends_with(".ans")) {
            // An artist's screen is kept cell for cell (glyphs an .ans cannot carry aside).
            const auto o = test_support::read_file(dir / "o.bin");
            const auto kept = make_title(dir, {name, "plain.bin"});
            EXPECT_EQ(kept.exit_code, 0);
            const auto plain = test_support::read_file(dir / "plain.bin");
            int differ = 0;
            for (std::size_t i = 0; i < o.size(); i += 2) differ += (o[i] != plain[i] || o[i + 1] != plain[i + 1]) ? 1 : 0;
            // Of a random screen's cells, about 8 in 256 hold such a glyph.
            EXPECT_LT(differ, name.ends_with(".ans") ? 1 : 2000 * 8 / 256 * 2) << name;
        }
    }
}

// A decoded PNG as PC colour numbers; -1 where a pixel is no PC colour.
struct ColourPicture {
    int width = 0, height = 0;
    std::vector<int> colours;
    int at(int x, int y) const { return colours[static_cast<std::size_t>(y * width + x)]; }
};

ColourPicture colours_of(const fs::path& png) {
    const auto file = test_support::read_file(png);
    auto decoded = picture_coding::decode(file);
    auto& pixels = std::get<picture_coding::Pixels>(decoded);
    ColourPicture out{pixels.width, pixels.height, {}};
    for (std::size_t i = 0; i < pixels.rgb.size(); i += 3) {
        int found = -1;
        for (int c = 0; c < 16; ++c) {
            const auto& p = text_screen::PC_PALETTE[static_cast<std::size_t>(c)];
            if (p.red == pixels.rgb[i] && p.green == pixels.rgb[i + 1] && p.blue == pixels.rgb[i + 2]) found = c;
        }
        out.colours.push_back(found);
    }
    return out;
}

RunResult ansilove(const TempDir& dir, const std::string& in, const std::string& out, bool bin) {
    std::vector<std::string> arguments = {"-b", "9"};
    if (bin) arguments.insert(arguments.end(), {"-c", "80"});
    arguments.insert(arguments.end(), {"-o", out, in});
    test_support::RunOptions options;
    options.cwd = dir.path();
    return test_support::run("/usr/bin/ansilove", arguments, options);
}

// The glyphs whose 9 x 16 pixels ansilove's VGA font draws as ours does,
// learnt from its drawing of every glyph.
std::set<int> glyphs_that_agree() {
    static const std::set<int> agree = [] {
        const TempDir dir;
        std::vector<std::uint8_t> chart(4000, 0);
        for (int i = 0; i < 2000; ++i) {
            chart[static_cast<std::size_t>(i) * 2] = static_cast<std::uint8_t>(i < 256 ? i : ' ');
            chart[static_cast<std::size_t>(i) * 2 + 1] = 0x0F;
        }
        dir.write("chart.bin", chart);
        EXPECT_EQ(ansilove(dir, "chart.bin", "chart.png", true).exit_code, 0);
        const ColourPicture theirs = colours_of(dir / "chart.png");
        std::set<int> same;
        std::string differ;
        for (int g = 0; g < 256; ++g) {
            bool equal = true;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 9; ++x) {
                    const int from = x < 8 ? x : (text_picture::repeats_eighth_column(static_cast<std::uint8_t>(g)) ? 7 : -1);
                    const bool ours = from >= 0 && text_picture::glyph_pixel(text_picture::CONSOLE_FONT[static_cast<std::size_t>(g)], from, y);
                    const bool lit = theirs.at((g % 80) * 9 + x, (g / 80) * 16 + y) == 15;
                    equal = equal && lit == ours;
                }
            }
            if (equal) {
                same.insert(g);
            } else {
                differ += " " + std::to_string(g);
            }
        }
        std::cout << "ansilove's VGA font and ours differ in the glyphs" << differ << "\n";
        return same;
    }();
    return agree;
}

// Compares ansilove's picture with ours cell by cell: the same colour in
// every pixel where the fonts agree; elsewhere the cell's two colours.
void expect_same_cells(const ColourPicture& theirs, const ColourPicture& ours, const std::vector<std::uint8_t>& cells,
                       const std::string& what) {
    ASSERT_EQ(theirs.width, 720) << what;
    ASSERT_EQ(theirs.height, 400) << what;
    const std::set<int> agree = glyphs_that_agree();
    int wrong_cells = 0;
    for (int cell = 0; cell < 2000; ++cell) {
        const int glyph = cells[static_cast<std::size_t>(cell) * 2];
        const int attribute = cells[static_cast<std::size_t>(cell) * 2 + 1];
        const int x0 = (cell % 80) * 9, y0 = (cell / 80) * 16;
        bool same = true;
        for (int y = y0; y < y0 + 16; ++y) {
            for (int x = x0; x < x0 + 9; ++x) {
                if (agree.count(glyph) != 0) {
                    same = same && theirs.at(x, y) == ours.at(x, y);
                } else {
                    same = same && (theirs.at(x, y) == (attribute & 15) || theirs.at(x, y) == ((attribute >> 4) & 7));
                }
            }
        }
        if (!same && ++wrong_cells <= 3) {
            ADD_FAILURE() << what << ": cell " << cell % 80 << ", " << cell / 80 << " glyph " << glyph << " attribute " << attribute;
        }
    }
    EXPECT_EQ(wrong_cells, 0) << what;
}

TEST(TitleAgainstAnsilove, ItsPicturesOfTheAnsAndTheBinAreOurPng) {
    for (const auto& [name, bytes] : title_inputs()) {
        const TempDir dir;
        dir.write(name, bytes);
        const RunResult made = make_title(dir, {name, "o.bin", "o.ans", "o.png"});
        ASSERT_EQ(made.exit_code, 0) << name << ": " << made.err;
        auto cells = test_support::read_file(dir / "o.bin");
        // ansilove draws a .bin's blinking cell on black as on dark grey (its
        // background less 8 only above 8): such cells are left out there.
        ASSERT_EQ(ansilove(dir, "o.ans", "ans.png", false).exit_code, 0) << name;
        ASSERT_EQ(ansilove(dir, "o.bin", "bin.png", true).exit_code, 0) << name;
        const ColourPicture ours = colours_of(dir / "o.png");
        expect_same_cells(colours_of(dir / "ans.png"), ours, cells, name + " as .ans");
        auto bin_cells = cells;
        ColourPicture bin_theirs = colours_of(dir / "bin.png");
        for (int cell = 0; cell < 2000; ++cell) {
            const int attribute = bin_cells[static_cast<std::size_t>(cell) * 2 + 1];
            if (attribute >> 4 != 8) continue;
            for (int y = 0; y < 16; ++y) {
                for (int x = 0; x < 9; ++x) {
                    const auto at = static_cast<std::size_t>(((cell / 80) * 16 + y) * 720 + (cell % 80) * 9 + x);
                    if (bin_theirs.colours[at] == 8 && ((attribute & 15) != 8 || ours.colours[at] == 0)) bin_theirs.colours[at] = 0;
                }
            }
        }
        expect_same_cells(bin_theirs, ours, bin_cells, name + " as .bin");
    }
}

// The hand-written files themselves, as ansilove draws them, against our
// reading of them: our reader checked by another's.
TEST(TitleAgainstAnsilove, ItsPictureOfAHandWrittenAnsIsOurReading) {
    for (const maker_tests::ArtistFile& f : maker_tests::artist_files()) {
        const TempDir dir;
        const std::string name = std::string(f.name) + ".ans";
        dir.write(name, f.bytes);
        ASSERT_EQ(make_title(dir, {name, "o.bin", "o.png"}).exit_code, 0) << name;
        ASSERT_EQ(ansilove(dir, name, "theirs.png", false).exit_code, 0) << name;
        ColourPicture theirs = colours_of(dir / "theirs.png");
        const ColourPicture ours = colours_of(dir / "o.png");
        // ansilove's picture is as tall as the rows the file uses; ours is
        // padded with blank rows to 25.
        ASSERT_LE(theirs.height, 400) << name;
        theirs.colours.resize(720 * 400, 0);
        theirs.height = 400;
        expect_same_cells(theirs, ours, test_support::read_file(dir / "o.bin"), name);
    }
}

TEST(TitlePng, TheFourByThreeViewIs720By540) {
    const TempDir dir;
    dir.write("p.png", maker_tests::png_of(maker_tests::colour_bars(64, 48)));
    ASSERT_EQ(make_title(dir, {"p.png", "vga.png", "--aspect"}).exit_code, 0);
    const auto file = test_support::read_file(dir / "vga.png");
    const auto decoded = std::get<picture_coding::Pixels>(picture_coding::decode(file));
    EXPECT_EQ(decoded.width, 720);
    EXPECT_EQ(decoded.height, 540);
}

}  // namespace
