// STOI and ESTOI on speech: near 1 against itself, lower the more white
// noise is added, low against other speech, nothing from too little sound.
#include "maker/clip/stoi.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <optional>
#include <ostream>
#include <random>
#include <string>

#include "tests/maker/speech_fixture.hpp"

namespace {

using maker::clip::intelligibility;
using maker::clip::Intelligibility;
using maker::clip::STOI_RATE_HZ;

const std::vector<float>& speech() {
    static const std::vector<float> s = maker_tests::spoken("The birch canoe slid on the smooth planks. Glue the sheet to the dark blue background.", STOI_RATE_HZ);
    return s;
}

std::vector<float> with_noise(const std::vector<float>& x, double snr_db) {
    double power = 0.0;
    for (float v : x) power += static_cast<double>(v) * v;
    power /= static_cast<double>(x.size());
    std::mt19937 random(7);
    std::normal_distribution<double> noise(0.0, std::sqrt(power / std::pow(10.0, snr_db / 10.0)));
    std::vector<float> y(x);
    for (float& v : y) v = static_cast<float>(v + noise(random));
    return y;
}

TEST(Stoi, SpeechAgainstItselfScoresNearOne) {
    const Intelligibility same = intelligibility(speech(), speech());
    EXPECT_GT(same.stoi, 0.999);
    EXPECT_GT(same.estoi, 0.999);
    // The measure does not care how loud the processed signal is.
    std::vector<float> quieter(speech());
    for (float& v : quieter) v *= 0.1f;
    EXPECT_NEAR(intelligibility(speech(), quieter).stoi, same.stoi, 1e-6);
}

TEST(Stoi, MoreWhiteNoiseScoresLower) {
    double last_stoi = 1.0;
    double last_estoi = 1.0;
    for (double snr_db : {0.0, -5.0, -10.0}) {
        const Intelligibility noisy = intelligibility(speech(), with_noise(speech(), snr_db));
        SCOPED_TRACE(snr_db);
        EXPECT_LT(noisy.stoi, last_stoi - 0.03);
        EXPECT_LT(noisy.estoi, last_estoi - 0.03);
        last_stoi = noisy.stoi;
        last_estoi = noisy.estoi;
    }
    // At -10 dB little is left (the published curves: about 0.5 to 0.6).
    EXPECT_LT(last_stoi, 0.75);
}

TEST(Stoi, OtherSpeechScoresLow) {
    const std::vector<float> other = maker_tests::spoken("Four hours of steady work faced us. A large size in stockings is hard to sell.", STOI_RATE_HZ, "en-us+f3");
    const Intelligibility unrelated = intelligibility(speech(), other);
    EXPECT_LT(unrelated.stoi, 0.4);
    EXPECT_LT(unrelated.estoi, 0.2);
}

TEST(Stoi, TooShortForOneSegmentGivesZero) {
    // 30 frames of 128 samples and a frame more are needed.
    const std::vector<float> short_sound(speech().begin(), speech().begin() + 3000);
    const Intelligibility none = intelligibility(short_sound, short_sound);
    EXPECT_EQ(none.stoi, 0.0);
    EXPECT_EQ(none.estoi, 0.0);
    EXPECT_EQ(intelligibility({}, {}).stoi, 0.0);
}

}  // namespace

// Fixed pairs of signals whose scores were worked out with a plain
// transform of each whole frame: the faster transform must give the same.
// The processed signal is the clean one with its upper tone's syllables
// late and more noise, and the measure is lopsided (only the processed
// envelope is clipped), so two spectra mixed up or swapped show (the other
// tests here do not see a swap); and once more with stretches of exact
// silence longer than a segment, where a band's scaling would blow up any
// leak of the clean signal into the processed one's spectrum. Its ESTOI is
// left out: switched on and off, every band's normalised envelope has the
// same shape, so a frame's values across the bands nearly agree and their
// spread, which ESTOI divides by, is rounding.
struct FixedPair {
    const char* name;
    bool silent_stretches;
    double stoi;
    std::optional<double> estoi;
};

void PrintTo(const FixedPair& p, std::ostream* os) { *os << p.name; }

class StoiOf : public ::testing::TestWithParam<FixedPair> {};

TEST_P(StoiOf, AFixedPairScoresAsBefore) {
    std::mt19937 random(11);
    auto uniform = [&] { return static_cast<double>(random()) / 4294967296.0 - 0.5; };
    constexpr std::size_t LENGTH = 30000;
    constexpr std::size_t STRETCH = 6000;  // 0.6 s, longer than a segment
    std::vector<float> clean(LENGTH), processed(LENGTH);
    for (std::size_t i = 0; i < LENGTH; ++i) {
        const double t = static_cast<double>(i) / STOI_RATE_HZ;
        const double syllables = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4.0 * t);
        clean[i] = static_cast<float>(
            syllables * (std::sin(2 * std::numbers::pi * 300 * t) + 0.5 * std::sin(2 * std::numbers::pi * 1700 * t) + 0.3 * uniform()));
        const double late = 0.5 + 0.5 * std::sin(2 * std::numbers::pi * 4.0 * (t - 0.05));
        processed[i] = static_cast<float>(syllables * std::sin(2 * std::numbers::pi * 300 * t) +
                                          late * 0.5 * std::sin(2 * std::numbers::pi * 1700 * t) + 0.4 * uniform());
        if (GetParam().silent_stretches && (i / STRETCH) % 2 == 1) processed[i] = 0.0f;
    }
    const Intelligibility scores = intelligibility(clean, processed);
    EXPECT_NEAR(scores.stoi, GetParam().stoi, 1e-9);
    if (GetParam().estoi) {
        EXPECT_NEAR(scores.estoi, *GetParam().estoi, 1e-9);
    }
}

INSTANTIATE_TEST_SUITE_P(Pairs, StoiOf,
                         ::testing::Values(FixedPair{"NoisyAndLate", false, 0.479523204186431, 0.071219427475036},
                                           FixedPair{"SilentInStretches", true, 0.246801892434551, std::nullopt}),
                         [](const ::testing::TestParamInfo<FixedPair>& info) { return std::string(info.param.name); });
