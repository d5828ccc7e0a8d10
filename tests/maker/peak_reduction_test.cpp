// The peak reduction on a synthetic voiced signal: its crest factor falls
// while its short-time spectrum stays (the band envelopes STOI compares, and
// the magnitudes bin by bin); silence stays silent. And the Fourier
// transforms it and STOI share, against the plain sum.
#include "maker/clip/peak_reduction.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include "maker/clip/fourier_transform.hpp"
#include "maker/clip/loudness_levelling.hpp"
#include "maker/clip/stoi.hpp"

namespace {

using maker::clip::FourierTransform;
using maker::clip::RealFourierTransform;
using Complex = std::complex<double>;

constexpr double RATE_HZ = maker::clip::STOI_RATE_HZ;

// A voice as a source-filter model: a glottal pulse train at `pitch_hz`
// (a pulse's peak stands far above the RMS) through two formant resonances,
// in syllables of 250 ms with 100 ms gaps, at full scale.
std::vector<float> voiced(double pitch_hz, double seconds) {
    const auto n = static_cast<std::size_t>(seconds * RATE_HZ);
    std::vector<double> x(n, 0.0);
    const auto period = static_cast<std::size_t>(RATE_HZ / pitch_hz);
    for (std::size_t i = 0; i < n; i += period) x[i] = 1.0;
    for (double formant_hz : {650.0, 1300.0}) {
        const double r = 0.97;
        const double c = 2.0 * r * std::cos(2.0 * std::numbers::pi * formant_hz / RATE_HZ);
        double y1 = 0.0, y2 = 0.0;
        for (double& v : x) {
            const double y = v + c * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            v = y;
        }
    }
    std::vector<float> out(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = std::fmod(static_cast<double>(i) / RATE_HZ, 0.35);
        const double envelope = t < 0.25 ? std::sin(std::numbers::pi * t / 0.25) : 0.0;
        out[i] = static_cast<float>(x[i] * envelope);
    }
    maker::clip::scale_to_full(out);
    return out;
}

// The peak over the RMS of the sound's loudest half (its syllables), in dB.
double crest_db(const std::vector<float>& x) {
    std::vector<double> squares;
    double peak = 0.0;
    for (float v : x) {
        squares.push_back(static_cast<double>(v) * v);
        peak = std::max(peak, std::abs(static_cast<double>(v)));
    }
    std::sort(squares.begin(), squares.end(), std::greater<>());
    double sum = 0.0;
    for (std::size_t i = 0; i < squares.size() / 2; ++i) sum += squares[i];
    return 20.0 * std::log10(peak / std::sqrt(sum / static_cast<double>(squares.size() / 2)));
}

// The RMS difference, in dB, of the two signals' short-time magnitudes
// (25.6 ms Hann frames, half overlap) where the first's lie within 30 dB of
// its frame's strongest bin, each frame's gain taken out.
double magnitude_difference_db(const std::vector<float>& a, const std::vector<float>& b) {
    constexpr std::size_t FRAME = 256;
    const FourierTransform fourier(FRAME);
    double sum = 0.0;
    std::size_t count = 0;
    for (std::size_t start = 0; start + FRAME <= a.size(); start += FRAME / 2) {
        std::vector<Complex> sa(FRAME), sb(FRAME);
        for (std::size_t n = 0; n < FRAME; ++n) {
            const double w = 0.5 * (1.0 - std::cos(2.0 * std::numbers::pi * static_cast<double>(n) / FRAME));
            sa[n] = a[start + n] * w;
            sb[n] = b[start + n] * w;
        }
        fourier.forward(sa);
        fourier.forward(sb);
        double strongest = 0.0;
        for (std::size_t k = 0; k <= FRAME / 2; ++k) strongest = std::max(strongest, std::abs(sa[k]));
        if (strongest < 1e-3) continue;  // a gap between syllables
        std::vector<double> d;
        for (std::size_t k = 0; k <= FRAME / 2; ++k) {
            if (std::abs(sa[k]) < strongest * std::pow(10.0, -30.0 / 20.0)) continue;
            d.push_back(20.0 * std::log10((std::abs(sb[k]) + 1e-12) / std::abs(sa[k])));
        }
        double mean = 0.0;
        for (double v : d) mean += v / static_cast<double>(d.size());
        for (double v : d) sum += (v - mean) * (v - mean);
        count += d.size();
    }
    return std::sqrt(sum / static_cast<double>(count));
}

struct VoiceCase {
    const char* name;
    double pitch_hz;
    double least_fall_db;  // of the crest factor: a low voice's pulses stand out more
};

void PrintTo(const VoiceCase& c, std::ostream* os) { *os << c.name; }

class PeakReduction : public testing::TestWithParam<VoiceCase> {};

// The crest factor falls (here 11.8 to 6.2 dB for the man, 9.1 to 6.5 for
// the woman, the headroom left for the levels counted in), the magnitudes
// stay within 2 dB (here 1.3 and 1.0) and STOI against the original near 1
// (0.99): the ear and the measure hear the same voice.
TEST_P(PeakReduction, LowersTheCrestFactorAndKeepsTheSpectrum) {
    const std::vector<float> original = voiced(GetParam().pitch_hz, 2.0);
    std::vector<float> reduced = original;
    maker::clip::reduce_peaks(reduced, RATE_HZ);
    ASSERT_EQ(reduced.size(), original.size());
    EXPECT_LE(crest_db(reduced), crest_db(original) - GetParam().least_fall_db);
    EXPECT_LE(magnitude_difference_db(original, reduced), 2.0);
    EXPECT_GE(maker::clip::intelligibility(original, reduced).stoi, 0.98);
    // Within full scale, but for the rare peak the levels clip.
    const auto over = std::count_if(reduced.begin(), reduced.end(), [](float v) { return std::abs(v) > 1.0f; });
    EXPECT_LE(static_cast<double>(over), 0.002 * static_cast<double>(reduced.size()));
}

INSTANTIATE_TEST_SUITE_P(Voices, PeakReduction, testing::Values(VoiceCase{"man", 110.0, 4.0}, VoiceCase{"woman", 210.0, 2.0}),
                         [](const testing::TestParamInfo<VoiceCase>& info) { return std::string(info.param.name); });

TEST(ReducePeaks, SilenceAndNothingStayAsTheyAre) {
    std::vector<float> silence(4000, 0.0f);
    maker::clip::reduce_peaks(silence, RATE_HZ);
    EXPECT_TRUE(std::all_of(silence.begin(), silence.end(), [](float v) { return v == 0.0f; }));
    std::vector<float> nothing;
    maker::clip::reduce_peaks(nothing, RATE_HZ);
    EXPECT_TRUE(nothing.empty());
}

// Forward against the sum that defines it, and back again, and its roots of
// unity (made without sines and cosines) against the library's, for each
// size (the smallest has no stage but one, the largest the measure's).
TEST(FourierTransform, MatchesTheDefinitionAndInvertsIt) {
    std::mt19937 random(3);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (std::size_t size : {2u, 8u, 64u, 512u}) {
        const FourierTransform fourier(size);
        std::vector<Complex> x(size);
        for (Complex& c : x) c = Complex(value(random), value(random));
        std::vector<Complex> y = x;
        fourier.forward(y);
        double worst = 0.0;
        for (std::size_t k = 0; k < size; ++k) {
            Complex sum = 0.0;
            for (std::size_t n = 0; n < size; ++n) {
                sum += x[n] * std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k * n % size) / static_cast<double>(size));
            }
            worst = std::max(worst, std::abs(sum - y[k]));
        }
        EXPECT_LT(worst, 1e-9) << size;
        for (std::size_t k = 0; k < size; ++k) {
            const Complex exact = std::polar(1.0, -2.0 * std::numbers::pi * static_cast<double>(k) / static_cast<double>(size));
            EXPECT_LT(std::abs(fourier.root(k) - exact), 1e-13) << size << " root " << k;
        }
        fourier.inverse(y);
        for (std::size_t n = 0; n < size; ++n) EXPECT_LT(std::abs(y[n] - x[n]), 1e-12) << size << " at " << n;
    }
}

// A real signal's half spectrum through the half-size transform, against the
// whole complex transform of the same signal: every bin (the middle one and
// the pairs k, half - k are made together), with the signal shorter than the
// size (zeros after it, as STOI's frames are) and filling it.
TEST(RealFourierTransform, GivesTheComplexTransformsFirstHalf) {
    std::mt19937 random(5);
    std::uniform_real_distribution<double> value(-1.0, 1.0);
    for (std::size_t size : {4u, 16u, 512u}) {
        for (std::size_t length : {size, size / 2 + 1}) {
            std::vector<double> x(length);
            for (double& v : x) v = value(random);
            std::vector<Complex> whole(size, 0.0);
            std::copy(x.begin(), x.end(), whole.begin());
            FourierTransform(size).forward(whole);
            std::vector<Complex> half(size / 2);
            RealFourierTransform(size).forward(x, half);
            for (std::size_t k = 0; k < size / 2; ++k) EXPECT_LT(std::abs(half[k] - whole[k]), 1e-12) << size << " of " << length << ", bin " << k;
        }
    }
}

}  // namespace
