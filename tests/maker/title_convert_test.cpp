// The title converter: what each option does to the screen, and flat
// colours the PC has shown exactly.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "maker/title/colour_space.hpp"
#include "maker/title/convert.hpp"
#include "maker/title/vga_view.hpp"
#include "platform/text_screen/pc_colours.hpp"
#include "tests/maker/title_fixtures.hpp"

namespace {

using namespace maker::title;

// The mean colour a cell shows, in linear light.
LinearRgb cell_colour(const RgbPlanes& view, int column, int row) {
    LinearRgb sum;
    for (int y = row * 16; y < row * 16 + 16; ++y) {
        for (int x = column * 9; x < column * 9 + 9; ++x) {
            sum.red += view.red.at(x, y) / 144;
            sum.green += view.green.at(x, y) / 144;
            sum.blue += view.blue.at(x, y) / 144;
        }
    }
    return sum;
}

double distance(const LinearRgb& a, const LinearRgb& b) {
    return std::max({std::abs(a.red - b.red), std::abs(a.green - b.green), std::abs(a.blue - b.blue)});
}

const LinearRgb BLACK{0, 0, 0}, WHITE{1, 1, 1}, RED{1, 0, 0};

struct GlyphRule {
    const char* name;
    ConvertOptions options;
    std::set<int> allowed;  // empty: any glyph that is not forbidden
    std::set<int> forbidden;
};

const GlyphRule GLYPH_RULES[] = {
    {"shades", {.glyphs = GlyphSet::shades}, {0x20, 0xB0, 0xB1, 0xB2, 0xDB}, {}},
    {"blocks", {.glyphs = GlyphSet::blocks}, {0x20, 0xB0, 0xB1, 0xB2, 0xDB, 0xDC, 0xDD, 0xDE, 0xDF}, {}},
    {"ansi_safe", {.ansi_safe = true}, {}, {0, 7, 8, 9, 10, 13, 26, 27}},
};

void PrintTo(const GlyphRule& c, std::ostream* out) { *out << c.name; }

class GlyphChoice : public testing::TestWithParam<GlyphRule> {};

TEST_P(GlyphChoice, KeepsToTheGlyphSet) {
    const GlyphRule& rule = GetParam();
    const Screen screen = convert_picture(title_fixtures::scene(), rule.options);
    std::set<int> used;
    for (std::size_t i = 0; i < screen.size(); i += 2) used.insert(screen[i]);
    for (int g : used) {
        if (!rule.allowed.empty()) {
            EXPECT_TRUE(rule.allowed.count(g)) << "glyph " << g;
        }
        EXPECT_FALSE(rule.forbidden.count(g)) << "glyph " << g;
    }
    EXPECT_GT(used.size(), 2u) << "the scene needs more than a blank and a block";
}

INSTANTIATE_TEST_SUITE_P(Title, GlyphChoice, testing::ValuesIn(GLYPH_RULES),
                         [](const testing::TestParamInfo<GlyphRule>& info) { return std::string(info.param.name); });

// A picture of 8:3, its left quarter red and the rest white.
Picture wide_picture() {
    Picture p = title_fixtures::flat(800, 300, 255, 255, 255);
    for (int y = 0; y < 300; ++y) {
        for (int x = 0; x < 200; ++x) p.rgb[static_cast<std::size_t>((y * 800 + x) * 3 + 1)] = p.rgb[static_cast<std::size_t>((y * 800 + x) * 3 + 2)] = 0;
    }
    return p;
}

struct FitCase {
    const char* name;
    Fit fit;
    LinearRgb top_middle, left_middle;
};

const FitCase FIT_CASES[] = {
    {"fit_letterboxes_on_black", Fit::fit, BLACK, RED},
    {"fill_crops_the_sides", Fit::fill, WHITE, WHITE},
    {"stretch_keeps_everything", Fit::stretch, WHITE, RED},
};

void PrintTo(const FitCase& c, std::ostream* out) { *out << c.name; }

class Fitting : public testing::TestWithParam<FitCase> {};

TEST_P(Fitting, PutsThePictureWhereTheFitSays) {
    const FitCase& c = GetParam();
    const RgbPlanes view = vga_view(convert_picture(wide_picture(), ConvertOptions{.fit = c.fit}));
    // Bright red is a mix of the PC's reds: judged loosely.
    EXPECT_LT(distance(cell_colour(view, 40, 0), c.top_middle), 0.25);
    EXPECT_LT(distance(cell_colour(view, 4, 12), c.left_middle), 0.25);
    EXPECT_LT(distance(cell_colour(view, 60, 12), WHITE), 0.05);
}

INSTANTIATE_TEST_SUITE_P(Title, Fitting, testing::ValuesIn(FIT_CASES),
                         [](const testing::TestParamInfo<FitCase>& info) { return std::string(info.param.name); });

struct FlatCase {
    const char* name;
    int pc_colour;
    bool dither;
    int width, height;
};

const FlatCase FLAT_CASES[] = {
    {"brown", 6, false, 640, 480}, {"light_cyan", 11, false, 640, 480}, {"white_dithered", 15, true, 640, 480},
    {"grey_dithered", 8, true, 640, 480}, {"one_pixel", 13, false, 1, 1},
};

void PrintTo(const FlatCase& c, std::ostream* out) { *out << c.name; }

class FlatColour : public testing::TestWithParam<FlatCase> {};

TEST_P(FlatColour, ShowsInEveryCellExactly) {
    const FlatCase& c = GetParam();
    const LinearRgb want = pc_colours_linear()[static_cast<std::size_t>(c.pc_colour)];
    const auto& palette = text_screen::PC_PALETTE[static_cast<std::size_t>(c.pc_colour)];
    const Screen screen = convert_picture(title_fixtures::flat(c.width, c.height, palette.red, palette.green, palette.blue),
                                          ConvertOptions{.fit = Fit::stretch, .dither = c.dither});
    const RgbPlanes view = vga_view(screen);
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) ASSERT_LT(distance(cell_colour(view, column, row), want), 1e-4) << column << "," << row;
    }
}

INSTANTIATE_TEST_SUITE_P(Title, FlatColour, testing::ValuesIn(FLAT_CASES),
                         [](const testing::TestParamInfo<FlatCase>& info) { return std::string(info.param.name); });

TEST(Convert, BlankCellsAreSpaces) {
    // Every glyph draws a black cell in black on black: the screen gets
    // the space, not the NUL or 255 that look the same.
    const Screen screen = convert_picture(title_fixtures::flat(64, 48, 0, 0, 0), {});
    for (std::size_t i = 0; i < screen.size(); i += 2) ASSERT_EQ(screen[i], ' ') << "cell " << i / 2;
}

TEST(Convert, APictureShorterThanItsSizeIsShownBlack) {
    Picture cut = title_fixtures::flat(64, 48, 255, 255, 255);
    cut.rgb.resize(cut.rgb.size() / 2);
    const RgbPlanes view = vga_view(convert_picture(cut, {}));
    EXPECT_LT(distance(cell_colour(view, 40, 20), BLACK), 1e-6);
}

double mean_lightness(const Screen& screen) {
    const RgbPlanes view = vga_view(screen);
    double sum = 0;
    for (int row = 0; row < 25; ++row) {
        for (int column = 0; column < 80; ++column) sum += lightness_of(cell_colour(view, column, row));
    }
    return sum / 2000;
}

TEST(Tone, BrightnessContrastAndGammaChangeTheScreensLightness) {
    const Picture scene = title_fixtures::scene();
    const double plain = mean_lightness(convert_picture(scene, {}));
    EXPECT_GT(mean_lightness(convert_picture(scene, {.brightness = 0.3})), plain + 5);
    EXPECT_LT(mean_lightness(convert_picture(scene, {.brightness = -0.3})), plain - 5);
    EXPECT_GT(mean_lightness(convert_picture(scene, {.gamma = 2.0})), plain + 5);
    // No contrast at all: middle grey everywhere.
    const Screen grey = convert_picture(scene, {.contrast = 0.0});
    const RgbPlanes view = vga_view(grey);
    EXPECT_NEAR(lightness_of(cell_colour(view, 10, 20)), lightness_of(cell_colour(view, 70, 3)), 2.0);
}

TEST(Blink, BrightBackgroundsOnlyWhenAllowed) {
    // Each cell's left half yellow and its right half white: exact only
    // with a bright background.
    Picture stripes = title_fixtures::flat(720, 540, 255, 255, 255);
    for (int y = 0; y < 540; ++y) {
        for (int x = 0; x < 720; ++x) {
            if (x % 9 < 4) stripes.rgb[static_cast<std::size_t>((y * 720 + x) * 3 + 2)] = 0x55;
        }
    }
    const Screen plain = convert_picture(stripes, {});
    EXPECT_TRUE(std::none_of(plain.begin(), plain.end(), [&](const std::uint8_t& b) { return (&b - plain.data()) % 2 == 1 && (b & 0x80); }))
        << "no blink bit without --blink";
    const Screen bright = convert_picture(stripes, {.blink = true});
    int blinking = 0;
    for (std::size_t i = 1; i < bright.size(); i += 2) blinking += (bright[i] & 0x80) != 0;
    EXPECT_GT(blinking, 1000);
    EXPECT_LT(score_screen(stripes, bright).far_delta_e, score_screen(stripes, plain).far_delta_e);
}

}  // namespace
