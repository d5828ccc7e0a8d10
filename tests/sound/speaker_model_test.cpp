// The small-speaker model (VORPA_SPEAKER=pc, the default) against the line
// itself (VORPA_SPEAKER=line), on sound files that the real vorpa renders:
// no DC on a held level, no click where a sound starts, a 1 kHz tone kept,
// the sample-rate images removed, and no clipping for any square; the
// model's own bound; and the setting's values.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <numbers>
#include <string>
#include <vector>

#include "platform/simulated_pc/band_limited_step.hpp"
#include "platform/simulated_pc/small_speaker.hpp"
#include "player/voc_pc.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/sound_file.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using sound_tests::read_sound_file;
using test_support::TempDir;
using test_support::VocBuilder;

constexpr std::uint8_t TC_8000 = 131;
constexpr std::uint8_t TC_11111 = 166;
constexpr std::uint8_t TC_22222 = 211;
constexpr std::uint8_t HALVED = 1;
constexpr double FULL_SCALE = 32768;
constexpr std::size_t MS = 48;  // output samples per millisecond

std::uint8_t code_of_level(int q) { return VOC_PC::LEVEL_CODES[static_cast<std::size_t>(q)]; }
std::uint8_t both_nibbles(std::uint8_t code) { return static_cast<std::uint8_t>(code * 0x11); }

std::vector<std::int16_t> render(const TempDir& dir, const std::vector<std::uint8_t>& voc, const std::string& speaker) {
    const auto file = dir.write("clip.voc", voc);
    const auto wav = dir / ("out-" + speaker + ".wav");
    test_support::RunOptions options;
    options.env = {{"VORPA_AUDIO", "file:" + wav.string()}, {"VORPA_SPEAKER", speaker}};
    const auto result = test_support::run(test_support::program("vorpa"), {file.string()}, options);
    EXPECT_EQ(result.exit_code, 0) << result.err;
    EXPECT_EQ(result.err, "");
    return read_sound_file(wav).samples;
}

// The same voice file as the line and through the small speaker.
struct Pair {
    std::vector<std::int16_t> line;
    std::vector<std::int16_t> pc;
    std::size_t sound_start = 0;  // the first sample the line leaves 0 by much
};

Pair render_both(const std::vector<std::uint8_t>& voc) {
    TempDir dir;
    Pair p{render(dir, voc, "line"), render(dir, voc, "pc"), 0};
    EXPECT_EQ(p.line.size(), p.pc.size());
    while (p.sound_start < p.line.size() && std::abs(p.line[p.sound_start]) < 64) ++p.sound_start;
    return p;
}

std::int32_t largest_step(const std::vector<std::int16_t>& s, std::size_t from, std::size_t to) {
    std::int32_t largest = 0;
    for (std::size_t i = from + 1; i < to; ++i) largest = std::max(largest, std::abs(s[i] - s[i - 1]));
    return largest;
}

double ac_rms(std::span<const std::int16_t> s) {
    const double m = sound_tests::mean(s, 0, s.size());
    double sum = 0;
    for (const std::int16_t v : s) sum += (v - m) * (v - m);
    return std::sqrt(sum / static_cast<double>(s.size()));
}

// Packed level codes of a sine of `hz` at 8000 samples per second, over the levels' whole range.
std::vector<std::uint8_t> tone_codes(double hz, std::size_t values) {
    std::vector<std::uint8_t> bytes;
    for (std::size_t i = 0; i + 1 < values; i += 2) {
        std::uint8_t pair[2];
        for (std::size_t j = 0; j < 2; ++j) {
            const double s = std::sin(2 * std::numbers::pi * hz * static_cast<double>(i + j) / 8000);
            pair[j] = code_of_level(static_cast<int>(std::lround(7.5 + 7.5 * s)));
        }
        bytes.push_back(static_cast<std::uint8_t>(pair[0] << 4 | pair[1]));
    }
    return bytes;
}

TEST(SmallSpeaker, AHeldLevelSettlesToNoDcAndItsStartDoesNotClick) {
    struct Case {
        int level;
        std::uint8_t time_constant;
    };
    for (const Case c : {Case{1, TC_8000}, Case{8, TC_8000}, Case{15, TC_8000}, Case{8, TC_11111}, Case{4, TC_22222}, Case{12, TC_22222}}) {
        SCOPED_TRACE(testing::Message() << "level " << c.level << ", time constant " << int{c.time_constant});
        const int rate = 1'000'000 / (256 - c.time_constant);
        // 0.6 s held, after a short silence.
        const auto values = static_cast<std::uint32_t>(rate * 6 / 10);
        const Pair p = render_both(VocBuilder()
                                       .silence(799, TC_8000)
                                       .sound_of_length(c.time_constant, HALVED, values / 2, both_nibbles(code_of_level(c.level)))
                                       .terminator()
                                       .take());
        // The engine's rates run a little fast (whole ticks per sample): 0.58 s is inside the hold.
        const std::size_t held_end = p.sound_start + 580 * MS;
        ASSERT_LE(held_end, p.pc.size());
        // Every 100 ms after the first 50, every 5 ms.
        double worst = 0;
        for (std::size_t from = p.sound_start + 50 * MS; from + 100 * MS <= held_end; from += 5 * MS) {
            worst = std::max(worst, std::abs(sound_tests::mean(p.pc, from, from + 100 * MS)));
        }
        EXPECT_LE(worst, 0.005 * FULL_SCALE);
        // The line itself holds the level's DC.
        EXPECT_GT(sound_tests::mean(p.line, p.sound_start + 100 * MS, p.sound_start + 200 * MS), 0.02 * FULL_SCALE);

        const std::size_t from = p.sound_start - 2 * MS;
        const std::size_t to = p.sound_start + 20 * MS;
        const std::int32_t line_step = largest_step(p.line, from, to);
        EXPECT_GT(line_step, 500);
        EXPECT_LE(largest_step(p.pc, from, to) * 8, line_step);
    }
}

TEST(SmallSpeaker, KeepsAOneKilohertzToneAndRemovesTheImagesAbove8Kilohertz) {
    const Pair p = render_both(VocBuilder().sound(TC_8000, HALVED, tone_codes(1000, 16000)).terminator().take());
    constexpr std::size_t N = 32768;
    const std::size_t from = p.sound_start + 200 * MS;
    ASSERT_LE(from + N, p.pc.size());
    const std::span<const std::int16_t> line(p.line.data() + from, N);
    const std::span<const std::int16_t> pc(p.pc.data() + from, N);
    const double tone_db = 20 * std::log10(ac_rms(pc) / ac_rms(line));
    EXPECT_LE(std::abs(tone_db), 3.0);
    const double images_db = 10 * std::log10(sound_tests::band_power(pc, 48000, 8000) / sound_tests::band_power(line, 48000, 8000));
    EXPECT_LE(images_db, -20.0);
}

TEST(SmallSpeaker, AFullScaleSquareAtEveryLevelNeverClips) {
    // For every level, squares against the lowest and the highest level,
    // from 62.5 Hz to 4 kHz, each 0.1 s, one after another.
    std::vector<std::uint8_t> packed;
    for (int q = 0; q < 16; ++q) {
        for (const int other : {0, 15}) {
            for (const std::size_t half_period : {64, 16, 4, 1}) {
                for (std::size_t i = 0; i < 800; ++i) {
                    const int level = (i / half_period) % 2 == 0 ? q : other;
                    const std::uint8_t code = code_of_level(level);
                    if (i % 2 == 0) {
                        packed.push_back(static_cast<std::uint8_t>(code << 4));
                    } else {
                        packed.back() = static_cast<std::uint8_t>(packed.back() | code);
                    }
                }
            }
        }
    }
    VocBuilder voc;
    for (std::size_t at = 0; at < packed.size(); at += 10000) {
        voc.sound(TC_8000, HALVED, {packed.begin() + static_cast<long>(at), packed.begin() + static_cast<long>(std::min(at + 10000, packed.size()))});
    }
    TempDir dir;
    const std::vector<std::int16_t> pc = render(dir, voc.terminator().take(), "pc");
    ASSERT_GT(pc.size(), 12u * 48000);
    const auto [lo, hi] = std::minmax_element(pc.begin(), pc.end());
    EXPECT_GT(*lo, -32768);
    EXPECT_LT(*hi, 32767);
    // The squares do reach far: the test is not passed by a quiet model.
    EXPECT_GT(*hi - *lo, 16384);
}

// The bound that makes clipping impossible for any line: the band-pass has
// no gain at DC, so its output is its response to the line less the line's
// middle value; the band-limited line strays from that middle by at most
// its step's total variation times half a swing.
TEST(SmallSpeaker, ItsOutputIsBoundedWellInside16BitsForAnyLine) {
    const simulated_pc::BandLimitedStep& step = simulated_pc::band_limited_step();
    // The step's response on the grid of phases, from the rows' running sums.
    std::vector<std::int32_t> response(static_cast<std::size_t>(simulated_pc::BandLimitedStep::TAPS * simulated_pc::BandLimitedStep::PHASES) + 1, 0);
    for (int p = 0; p < simulated_pc::BandLimitedStep::PHASES; ++p) {
        std::int32_t sum = 0;
        for (int k = 0; k < simulated_pc::BandLimitedStep::TAPS; ++k) {
            sum += step.row(p)[static_cast<std::size_t>(k)];
            response[static_cast<std::size_t>((k + 1) * simulated_pc::BandLimitedStep::PHASES - p)] = sum;
        }
    }
    double variation = 0;
    for (std::size_t g = 1; g < response.size(); ++g) variation += std::abs(response[g] - response[g - 1]);
    variation /= simulated_pc::LINE_HIGH;

    simulated_pc::SmallSpeaker speaker;
    double l1 = std::abs(speaker.filter(1.0));
    double dc = l1;
    for (int i = 1; i < 5 * 48000; ++i) {
        const double h = speaker.filter(0.0);
        l1 += std::abs(h);
        dc += h;
    }
    EXPECT_NEAR(dc, 0.0, 1e-9);
    const double bound = l1 * variation * simulated_pc::LINE_HIGH / 2;
    EXPECT_LT(bound, 32000.0) << "sum of |h| " << l1 << ", variation " << variation;
}

// Lines that test a faster form of the band-pass: full-scale squares of
// several periods (the line's band-limited steps ringing past both ends),
// a random line over the whole range and beyond, and the widest values an
// int32 holds.
std::vector<std::int32_t> demanding_line() {
    const simulated_pc::BandLimitedStep& step = simulated_pc::band_limited_step();
    // The squares as the engine makes them: each step's row added to the
    // changes from one sample to the next, at phases all over the grid.
    std::vector<std::int32_t> change(6 * 8000 + simulated_pc::BandLimitedStep::TAPS, 0);
    std::size_t at = 0;
    int steps = 0;
    for (const std::size_t half_period : {1, 3, 6, 25, 240, 4000}) {
        for (std::size_t i = 0; i < 8000; i += half_period, ++steps) {
            const auto row = step.row(steps * 397 % simulated_pc::BandLimitedStep::PHASES);
            for (std::size_t k = 0; k < row.size(); ++k) change[at + i + k] += steps % 2 == 0 ? row[k] : -row[k];
        }
        at += 8000;
    }
    std::vector<std::int32_t> line;
    std::int32_t level = 0;
    for (const std::int32_t c : change) line.push_back(level += c);
    std::uint32_t noise = 12345;
    for (int i = 0; i < 20000; ++i) {
        noise = noise * 1103515245 + 12345;
        line.push_back(static_cast<std::int32_t>(noise >> 16) % 24000 - 4000);
    }
    for (int i = 0; i < 2000; ++i) line.push_back((i / 7) % 2 == 0 ? std::numeric_limits<std::int32_t>::min() : std::numeric_limits<std::int32_t>::max());
    for (int i = 0; i < 2000; ++i) line.push_back(0);
    return line;
}

std::vector<std::int16_t> shaped(const std::vector<std::int32_t>& line, std::span<const std::size_t> calls) {
    simulated_pc::SmallSpeaker speaker;
    std::vector<std::int16_t> sound(line.size());
    for (std::size_t done = 0, k = 0; done < line.size(); ++k) {
        const std::size_t n = std::min(calls[k % calls.size()], line.size() - done);
        speaker.shape({line.data() + done, n}, {sound.data() + done, n});
        done += n;
    }
    return sound;
}

TEST(SmallSpeaker, MatchesThePlainCascadeToWithinOneUnit) {
    const std::vector<std::int32_t> line = demanding_line();
    const std::size_t whole[] = {line.size()};
    const std::vector<std::int16_t> sound = shaped(line, whole);
    simulated_pc::SmallSpeaker cascade;
    std::size_t worst_at = 0;
    double worst = 0;
    for (std::size_t i = 0; i < line.size(); ++i) {
        const double expected = std::round(std::clamp(cascade.filter(line[i]), -32768.0, 32767.0));
        if (std::abs(sound[i] - expected) > worst) {
            worst = std::abs(sound[i] - expected);
            worst_at = i;
        }
    }
    EXPECT_LE(worst, 1.0) << "at sample " << worst_at;
}

TEST(SmallSpeaker, GivesTheSameSoundHoweverTheLineIsSplitIntoCalls) {
    const std::vector<std::int32_t> line = demanding_line();
    const std::size_t whole[] = {line.size()};
    const std::vector<std::int16_t> sound = shaped(line, whole);
    // Call lengths, taken in turn: single samples, around a block and a
    // chunk of the fast form, the engine's 480 and less.
    const std::vector<std::vector<std::size_t>> splits = {
        {1}, {2}, {3, 5}, {7}, {8}, {9}, {4, 12, 1}, {13, 480}, {480}, {479, 1}, {100, 380, 480}, {511}, {512}, {513}, {1000, 3}, {4096},
    };
    for (const std::vector<std::size_t>& calls : splits) {
        SCOPED_TRACE(testing::Message() << "first call " << calls[0] << " of " << calls.size());
        EXPECT_EQ(shaped(line, calls), sound);
    }
}

TEST(SmallSpeaker, IsTheDefaultAndOtherSettingsAreRefused) {
    TempDir dir;
    const auto voc = VocBuilder().sound_of_length(TC_8000, HALVED, 400, both_nibbles(code_of_level(9))).terminator().take();
    const std::vector<std::int16_t> pc = render(dir, voc, "pc");
    const std::vector<std::int16_t> line = render(dir, voc, "line");
    EXPECT_NE(pc, line);
    EXPECT_EQ(render(dir, voc, ""), pc);
    {
        const auto file = dir.write("clip.voc", voc);
        test_support::RunOptions options;
        options.env = {{"VORPA_AUDIO", "file:" + (dir / "unset.wav").string()}};
        options.unset_env = {"VORPA_SPEAKER"};
        EXPECT_EQ(test_support::run(test_support::program("vorpa"), {file.string()}, options).exit_code, 0);
        EXPECT_EQ(read_sound_file(dir / "unset.wav").samples, pc);
    }
    for (const std::string setting : {"PC", "speaker", "line ", "none"}) {
        SCOPED_TRACE(setting);
        test_support::RunOptions options;
        options.env = {{"VORPA_AUDIO", "file:" + (dir / "refused.wav").string()}, {"VORPA_SPEAKER", setting}};
        const auto result = test_support::run(test_support::program("vorpa"), {(dir / "clip.voc").string()}, options);
        EXPECT_EQ(result.exit_code, 1);
        EXPECT_EQ(result.out, "");
        EXPECT_EQ(result.err, "vorpa: VORPA_SPEAKER must be pc or line\n");
        EXPECT_FALSE(std::filesystem::exists(dir / "refused.wav"));
    }
}

}  // namespace
