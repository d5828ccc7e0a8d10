// The Linux home's picture reader on files of each format the tests can
// write: the pixels come back, transparency composed on black, and what it
// refuses names the file.
#include <gtest/gtest.h>
#include <webp/encode.h>

#include <stb/stb_image_write.h>

#include "maker/host.hpp"
#include "platform/linux/maker/picture_reader.hpp"
#include "tests/maker/picture_files.hpp"
#include "tests/support/png_builder.hpp"

namespace {

using maker_tests::Pixels;

struct FormatCase {
    const char* name;
    std::vector<std::uint8_t> (*file)(const Pixels&);
    int tolerance;  // of each channel: JPEG loses a little
};

void PrintTo(const FormatCase& c, std::ostream* out) { *out << c.name; }

class PictureReader : public testing::TestWithParam<FormatCase> {};

TEST_P(PictureReader, GivesThePixelsBack) {
    const Pixels source = maker_tests::colour_bars(48, 32);
    const maker::title::Picture read = maker_host::make_picture_reader()->read(GetParam().file(source), "p");
    ASSERT_EQ(read.width, source.width);
    ASSERT_EQ(read.height, source.height);
    ASSERT_EQ(read.rgb.size(), source.rgb.size());
    int worst = 0;
    for (std::size_t i = 0; i < read.rgb.size(); ++i) worst = std::max(worst, std::abs(read.rgb[i] - source.rgb[i]));
    EXPECT_LE(worst, GetParam().tolerance);
}

INSTANTIATE_TEST_SUITE_P(Formats, PictureReader,
                         testing::Values(FormatCase{"png", maker_tests::png_of, 0}, FormatCase{"bmp", maker_tests::bmp_of, 0},
                                         FormatCase{"tga", maker_tests::tga_of, 0}, FormatCase{"jpeg", maker_tests::jpeg_of, 40},
                                         FormatCase{"webp_lossless", maker_tests::webp_of, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(PictureReader, ComposesTransparencyOnBlack) {
    // Grey with alpha and RGBA: half-transparent white is mid grey, a clear pixel black.
    const auto grey = test_support::png_file(2, 1, 2, {255, 128, 200, 0});
    const auto rgba = test_support::png_file(2, 1, 4, {200, 100, 50, 255, 200, 100, 50, 51});
    const auto reader = maker_host::make_picture_reader();
    EXPECT_EQ(reader->read(grey, "g").rgb, (std::vector<std::uint8_t>{128, 128, 128, 0, 0, 0}));
    EXPECT_EQ(reader->read(rgba, "c").rgb, (std::vector<std::uint8_t>{200, 100, 50, 40, 20, 10}));
    std::uint8_t* webp = nullptr;
    const std::uint8_t pixels[] = {255, 255, 255, 128, 10, 20, 30, 255};
    const std::size_t size = WebPEncodeLosslessRGBA(pixels, 2, 1, 8, &webp);
    const std::vector<std::uint8_t> file(webp, webp + size);
    WebPFree(webp);
    EXPECT_EQ(reader->read(file, "w").rgb, (std::vector<std::uint8_t>{128, 128, 128, 10, 20, 30}));
}

}  // namespace

namespace {

TEST(PictureReader, TakesAGifsFirstFrame) {
    // 2 x 1, a palette of red and blue; the first frame red then blue, the
    // second blue then red (LZW: clear, the two indices, end, in 3-bit codes).
    const std::vector<std::uint8_t> gif = {
        'G', 'I', 'F', '8', '9', 'a', 2, 0, 1, 0, 0x80, 0, 0, 0xFF, 0, 0, 0, 0, 0xFF,
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x44, 0x0A, 0,
        0x2C, 0, 0, 0, 0, 2, 0, 1, 0, 0, 2, 2, 0x0C, 0x0A, 0,
        0x3B,
    };
    const maker::title::Picture read = maker_host::make_picture_reader()->read(gif, "two.gif");
    EXPECT_EQ(read.width, 2);
    EXPECT_EQ(read.height, 1);
    EXPECT_EQ(read.rgb, (std::vector<std::uint8_t>{0xFF, 0, 0, 0, 0, 0xFF}));
}

}  // namespace
