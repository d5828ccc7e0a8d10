// The title screen's measure: it tells good screens from bad ones, its
// colour difference and SSIM agree with their published definitions, and
// its geometry matches the VGA's.
#include <gtest/gtest.h>

#include <random>
#include <string>

#include "maker/title/ciede2000.hpp"
#include "maker/title/convert.hpp"
#include "maker/title/ssim.hpp"
#include "tests/maker/title_fixtures.hpp"

namespace {

using namespace maker::title;

struct SharmaPair {
    int number;
    Lab first, second;
    double delta_e;
};

// Rows of the test table of Sharma, Wu and Dalal (2005), "The CIEDE2000
// color-difference formula: implementation notes, supplementary test data".
// 13 and 15 cross the hue angle's wrap-around from either side.
const SharmaPair SHARMA_PAIRS[] = {
    {1, {50.0f, 2.6772f, -79.7751f}, {50.0f, 0.0f, -82.7485f}, 2.0425},
    {2, {50.0f, 3.1571f, -77.2803f}, {50.0f, 0.0f, -82.7485f}, 2.8615},
    {3, {50.0f, 2.8361f, -74.0200f}, {50.0f, 0.0f, -82.7485f}, 3.4412},
    {7, {50.0f, 0.0f, 0.0f}, {50.0f, -1.0f, 2.0f}, 2.3669},
    {13, {50.0f, 2.4900f, -0.0010f}, {50.0f, -2.4900f, 0.0009f}, 7.1792},
    {15, {50.0f, 2.4900f, -0.0010f}, {50.0f, -2.4900f, 0.0011f}, 7.2195},
    {17, {50.0f, 2.5f, 0.0f}, {73.0f, 25.0f, -18.0f}, 27.1492},
    {18, {50.0f, 2.5f, 0.0f}, {61.0f, -5.0f, 29.0f}, 22.8977},
    {25, {60.2574f, -34.0099f, 36.2677f}, {60.4626f, -34.1751f, 39.4387f}, 1.2644},
    {26, {63.0109f, -31.0961f, -5.8663f}, {62.8187f, -29.7946f, -4.0864f}, 1.2630},
    {31, {90.8027f, -2.0831f, 1.4410f}, {91.1528f, -1.6435f, 0.0447f}, 1.4441},
};

void PrintTo(const SharmaPair& p, std::ostream* out) { *out << "pair " << p.number; }

class Ciede2000 : public testing::TestWithParam<SharmaPair> {};

TEST_P(Ciede2000, MatchesThePublishedDifference) {
    const SharmaPair& p = GetParam();
    EXPECT_NEAR(ciede2000(p.first, p.second), p.delta_e, 1e-4);
    EXPECT_NEAR(ciede2000(p.second, p.first), p.delta_e, 1e-4) << "the difference is symmetric";
}

INSTANTIATE_TEST_SUITE_P(SharmaWuDalal, Ciede2000, testing::ValuesIn(SHARMA_PAIRS),
                         [](const testing::TestParamInfo<SharmaPair>& info) { return "pair" + std::to_string(info.param.number); });

TEST(Ssim, OfAPlaneAgainstItselfIsOne) {
    Plane p(64, 48);
    std::mt19937 random(7);
    for (float& v : p.values) v = static_cast<float>(random() % 100);
    EXPECT_NEAR(ssim(p, p, 100.0), 1.0, 1e-9);
    Plane dimmer = p;
    for (float& v : dimmer.values) v *= 0.5f;
    EXPECT_LT(ssim(p, dimmer, 100.0), 0.9);
}

TEST(ScoreScreen, AScreensOwnViewScoresNearlyPerfect) {
    // The screen drawn at 4:3 and read back as a picture: the measure's
    // crop, aspect and cell geometry must put every pixel back in place.
    const Screen screen = convert_picture(title_fixtures::scene(), ConvertOptions{});
    const Score score = score_screen(title_fixtures::picture_of_screen(screen), screen);
    EXPECT_GT(score.far_ssim, 0.98);
    EXPECT_LT(score.far_delta_e, 1.0);
    EXPECT_GT(score.near_ssim, 0.95);
}

struct BadScreen {
    const char* name;
    Screen (*make)(const Screen& good);
};

const BadScreen BAD_SCREENS[] = {
    {"random",
     [](const Screen&) {
         Screen s{};
         std::mt19937 random(26);
         for (auto& byte : s) byte = static_cast<std::uint8_t>(random() & 0x7F);
         return s;
     }},
    {"flat_grey",
     [](const Screen&) {
         Screen s{};
         for (std::size_t i = 0; i < s.size(); i += 2) s[i] = ' ', s[i + 1] = 0x70;
         return s;
     }},
    {"shifted_one_row",
     [](const Screen& good) {
         Screen s = good;
         std::copy(good.begin(), good.end() - 160, s.begin() + 160);
         return s;
     }},
};

void PrintTo(const BadScreen& b, std::ostream* out) { *out << b.name; }

class ScoreOfABadScreen : public testing::TestWithParam<BadScreen> {};

TEST_P(ScoreOfABadScreen, IsClearlyWorseThanTheGoodScreen) {
    const Picture picture = title_fixtures::scene();
    const Screen good = convert_picture(picture, ConvertOptions{.fit = Fit::fill});
    const Score good_score = score_screen(picture, good);
    const Score bad = score_screen(picture, GetParam().make(good));
    EXPECT_LT(bad.far_ssim, good_score.far_ssim - 0.05);
    EXPECT_GT(bad.far_delta_e, good_score.far_delta_e + 1.0);
    EXPECT_LT(bad.near_ssim, good_score.near_ssim - 0.05);
}

INSTANTIATE_TEST_SUITE_P(Title, ScoreOfABadScreen, testing::ValuesIn(BAD_SCREENS),
                         [](const testing::TestParamInfo<BadScreen>& info) { return std::string(info.param.name); });

}  // namespace
