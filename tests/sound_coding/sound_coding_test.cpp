// The homes' shared sound parts: the channels' mean, and the resampler's
// length, timing and band (what the clip's rate and the player's speed
// rest on).
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <ostream>
#include <stdexcept>
#include <string>

#include "platform/sound_coding/mix_down.hpp"
#include "platform/sound_coding/resample.hpp"

namespace {

TEST(MixDown, EachFrameIsTheMeanOfItsChannelsAndAPartFrameIsLeftOut) {
    std::vector<float> mono{9.0f};  // appended to, not replaced
    const std::vector<float> three{0.3f, -0.6f, 0.9f, 1.0f, 1.0f, 1.0f, 0.5f};
    sound_coding::mix_down(three, 3, mono);
    ASSERT_EQ(mono.size(), 3u);
    EXPECT_EQ(mono[0], 9.0f);
    EXPECT_FLOAT_EQ(mono[1], 0.2f);
    EXPECT_EQ(mono[2], 1.0f);
}

std::vector<float> sine(double hz, double rate, std::size_t count, double amplitude = 0.5) {
    std::vector<float> s(count);
    for (std::size_t i = 0; i < count; ++i) s[i] = static_cast<float>(amplitude * std::sin(2 * std::numbers::pi * hz * static_cast<double>(i) / rate));
    return s;
}

struct RateCase {
    const char* name;
    double from_hz, to_hz;
    double tone_hz = 1000.0;
};

}  // namespace

namespace sound_coding {
// The quality as the tests' names have it.
std::string name_of(Quality q) { return q == Quality::kept ? "Kept" : "ForMeasure"; }
void PrintTo(Quality q, std::ostream* os) { *os << name_of(q); }
}  // namespace sound_coding

namespace {

using sound_coding::Quality;

struct ResampleCase {
    RateCase rates;
    Quality quality;
};

void PrintTo(const ResampleCase& c, std::ostream* os) { *os << c.rates.name << name_of(c.quality); }

class Resample : public ::testing::TestWithParam<ResampleCase> {};

// A tone comes out as long as it went in, in step with it (the filter's
// delay taken out) and at its level; away from both ends it is the tone.
TEST_P(Resample, KeepsTheLengthTimingAndLevelOfATone) {
    const RateCase& c = GetParam().rates;
    const std::vector<float> in = sine(c.tone_hz, c.from_hz, static_cast<std::size_t>(c.from_hz / 2));
    const std::vector<float> out = sound_coding::resample(in, c.from_hz, c.to_hz, GetParam().quality);
    ASSERT_EQ(out.size(), static_cast<std::size_t>(std::llround(static_cast<double>(in.size()) * c.to_hz / c.from_hz)));
    const std::vector<float> expected = sine(c.tone_hz, c.to_hz, out.size());
    double worst = 0.0;
    for (std::size_t i = out.size() / 10; i < out.size() * 9 / 10; ++i) worst = std::max(worst, std::fabs(double(out[i]) - expected[i]));
    EXPECT_LT(worst, 0.002);
}

// The rates a user's sound has, to the clip's; and the measure's: the
// render's 48 kHz and the clip's 20933 Hz to STOI's 10 kHz, with a tone in
// its top band (3.4 to 4.3 kHz), which a measure's samples must keep as
// the kept ones do.
const std::vector<RateCase> RATE_CASES{
    {"Down44100To20933", 44100, 20933.3},           {"Up8000To20933", 8000, 20933.3},
    {"Down384000To20933", 384000, 20933.3},         {"Up11025To31400", 11025, 31400},
    {"Down48000To10000At4200", 48000, 10000, 4200}, {"Down20933To10000At4200", 20933.3, 10000, 4200},
};

std::vector<ResampleCase> resample_cases() {
    std::vector<ResampleCase> cases;
    for (Quality q : {Quality::kept, Quality::for_measure}) {
        for (const RateCase& r : RATE_CASES) cases.push_back({r, q});
    }
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Rates, Resample, ::testing::ValuesIn(resample_cases()), [](const ::testing::TestParamInfo<ResampleCase>& info) {
    return info.param.rates.name + name_of(info.param.quality);
});

class ResampleFor : public ::testing::TestWithParam<Quality> {};

// A tone above the new rate's half is taken out, not folded down.
TEST_P(ResampleFor, TakesOutWhatTheNewRateCannotHold) {
    const std::vector<float> out = sound_coding::resample(sine(15000.0, 48000, 24000), 48000, 20933.3, GetParam());
    double peak = 0.0;
    for (std::size_t i = 2000; i + 2000 < out.size(); ++i) peak = std::max(peak, std::fabs(double(out[i])));
    EXPECT_LT(peak, 0.001);
}

// Far enough down (48 kHz to 10 kHz) that a measure's samples take two steps.
TEST_P(ResampleFor, GivesOneSampleOfOneAndNoneOfNone) {
    EXPECT_EQ(sound_coding::resample(std::vector<float>{0.5f}, 48000, 10000, GetParam()).size(), 1u);
    EXPECT_TRUE(sound_coding::resample(std::vector<float>{}, 48000, 10000, GetParam()).empty());
}

INSTANTIATE_TEST_SUITE_P(Qualities, ResampleFor, ::testing::Values(Quality::kept, Quality::for_measure),
                         [](const ::testing::TestParamInfo<Quality>& info) { return name_of(info.param); });


TEST(Resample, RefusesARatioBeyondTheLibrarysSaying) {
    try {
        sound_coding::resample(std::vector<float>(1000, 0.1f), 8000, 8000 * 300, Quality::kept);
        FAIL() << "no refusal";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "cannot resample the sound from 8000 Hz to 2400000 Hz: the ratio is beyond the resampler's");
    }
}

}  // namespace
