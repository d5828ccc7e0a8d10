// The screen reader on DOSBox's own glyph screen: every character and
// colour reads back as itself.
#include <gtest/gtest.h>

#include "tests/dos/screen_checks.hpp"
#include "tests/dos/glyph_program.hpp"

namespace {

using dos_tests::dosbox_glyphs;

TEST(ScreenReader, TellsTheGlyphsApartAsThePcDrawsThem) {
    const dos_screen::Glyphs& glyphs = dosbox_glyphs();
    // Letters, digits and line characters are each a glyph of their own.
    for (int a = 0x21; a < 0x7F; ++a)
        for (int b = 0xB0; b < 0xE0; ++b) EXPECT_NE(glyphs.glyph(static_cast<std::uint8_t>(a)), glyphs.glyph(static_cast<std::uint8_t>(b)));
    EXPECT_EQ(glyphs.character_of(glyphs.glyph('A')), 'A');
    EXPECT_EQ(glyphs.character_of(glyphs.glyph(0xC4)), 0xC4);
    // 00h and FFh look like a space, and read as one.
    EXPECT_EQ(glyphs.character_of(glyphs.glyph(0x00)), ' ');
    EXPECT_EQ(glyphs.character_of(glyphs.glyph(0xFF)), ' ');
    // The PC's colours: black, light grey, white, and brown's own shade.
    EXPECT_EQ(glyphs.colour(text_screen::BLACK), 0x000000u);
    EXPECT_EQ(glyphs.colour(text_screen::WHITE), 0xFFFFFFu);
    EXPECT_EQ(glyphs.colour(text_screen::LIGHT_GREY), 0xAAAAAAu);
    EXPECT_EQ(glyphs.colour(text_screen::BROWN), 0xAA5500u);
}

TEST(ScreenReader, LooksAlikeAsTheScreenShowsIt) {
    const dos_screen::Glyphs& glyphs = dosbox_glyphs();
    // A space's foreground does not show; a full block's background does not.
    EXPECT_TRUE(glyphs.look_alike({' ', 0x07}, {' ', 0x0F}));
    EXPECT_FALSE(glyphs.look_alike({' ', 0x07}, {' ', 0x70}));
    EXPECT_TRUE(glyphs.look_alike({0xDB, 0x1F}, {0xDB, 0x0F}));
    // A lower half block is an upper one in the colours exchanged.
    EXPECT_FALSE(glyphs.look_alike({0xDC, 0x5F}, {0xDF, 0x75}));
    EXPECT_TRUE(glyphs.look_alike({0xDC, 0x57}, {0xDF, 0x75}));
    // A blinking cell may be caught with its character gone.
    EXPECT_TRUE(glyphs.look_alike({'A', 0x8F}, {' ', 0x07}));
    EXPECT_TRUE(glyphs.look_alike({'A', 0x8F}, {'A', 0x0F}));
    EXPECT_FALSE(glyphs.look_alike({'A', 0x0F}, {' ', 0x07}));
}

}  // namespace
