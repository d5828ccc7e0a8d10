// The clip's preparation against the player's own code: the model of HALVE
// value for value, the levels the preparation chose being the levels HALVE
// makes of what it wrote (chunk by chunk), pauses held still, the rates the
// player really plays.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <random>
#include <set>
#include <string>

#include "maker/clip/chunk_layout.hpp"
#include "maker/clip/clip_rate.hpp"
#include "maker/clip/engine_timing.hpp"
#include "maker/clip/halve_model.hpp"
#include "maker/clip/pc_render.hpp"
#include "maker/clip/prepare.hpp"
#include "maker/clip/shaped_levels.hpp"
#include "maker/clip/voc_writer.hpp"
#include "maker/host.hpp"
#include "platform/linux/maker/sound_reader.hpp"
#include "player/voc_data.hpp"
#include "player/voc_pc.hpp"
#include "tests/maker/speech_fixture.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

#include <sndfile.h>

namespace {

using namespace maker::clip;

// HALVE's levels for samples as the reader delivers them: chunks of 20000
// from each block's start, each converted by itself.
std::vector<int> halve_levels(const std::vector<std::uint8_t>& samples, const std::vector<std::size_t>& blocks, std::int16_t rate) {
    std::vector<int> levels;
    const auto block = std::make_unique<VOC_DATA::VOICE_BLOCK>();
    std::vector<std::size_t> chunks;  // the chunks' lengths, block by block
    for (std::size_t length : blocks) {
        for (std::size_t at = 0; at < length; at += VOC_DATA::MAX_DATA) chunks.push_back(std::min<std::size_t>(length - at, VOC_DATA::MAX_DATA));
    }
    std::size_t start = 0;
    for (std::size_t n : chunks) {
        block->PACK = VOC_DATA::PACK_KIND::UNPACKED;
        block->RATE = rate;
        block->LENGTH = static_cast<std::int16_t>(n);
        std::copy_n(samples.begin() + static_cast<std::ptrdiff_t>(start), n, block->DATA.begin());
        VOC_PC::body::halve(*block);
        for (int i = 0; i < block->LENGTH; ++i) {
            levels.push_back(PC_SOUND::duty_of(static_cast<std::uint8_t>(block->DATA[i] >> 4)));
            levels.push_back(PC_SOUND::duty_of(static_cast<std::uint8_t>(block->DATA[i] & 15)));
        }
        start += n;
    }
    return levels;
}

struct WalkCase {
    const char* name;
    int most_step;  // the largest difference between neighbouring samples
    int length;
};

void PrintTo(const WalkCase& c, std::ostream* os) { *os << c.name; }

class HalveModelMatchesHalve : public testing::TestWithParam<WalkCase> {};

TEST_P(HalveModelMatchesHalve, ValueForValueAndItsGain) {
    const WalkCase c = GetParam();
    std::mt19937 random(static_cast<unsigned>(c.most_step * 1000 + c.length));
    std::uniform_int_distribution<int> step(-c.most_step, c.most_step);
    std::vector<std::uint8_t> samples(static_cast<std::size_t>(c.length));
    int x = 128;
    for (auto& s : samples) {
        x = std::clamp(x + step(random), 0, 255);
        s = static_cast<std::uint8_t>(x);
    }
    const std::int16_t rate = 8000;
    auto block = std::make_unique<VOC_DATA::VOICE_BLOCK>();
    block->PACK = VOC_DATA::PACK_KIND::UNPACKED;
    block->RATE = rate;
    block->LENGTH = static_cast<std::int16_t>(c.length);
    std::copy(samples.begin(), samples.end(), block->DATA.begin());
    const VOC_PC::body::HALVING end = VOC_PC::body::halve(*block);

    HalveModel model = HalveModel::start(rate, samples[0]);
    for (int i = 0; i < block->LENGTH; ++i) {
        const int first = level_of_value(model.take(samples[static_cast<std::size_t>(2 * i + 1)]));
        const int second = level_of_value(model.take(samples[static_cast<std::size_t>(2 * i + 2)]));
        ASSERT_EQ(first, PC_SOUND::duty_of(static_cast<std::uint8_t>(block->DATA[i] >> 4))) << "byte " << i;
        ASSERT_EQ(second, PC_SOUND::duty_of(static_cast<std::uint8_t>(block->DATA[i] & 15))) << "byte " << i;
    }
    EXPECT_EQ(model.gain, end.GAIN);
    EXPECT_EQ(model.carry, end.CARRY);
}

INSTANTIATE_TEST_SUITE_P(Walks, HalveModelMatchesHalve,
                         testing::Values(WalkCase{"still", 0, 20000},  // the gain climbs to its top
                                         WalkCase{"gentle", 3, 20000}, WalkCase{"steep", 40, 20000},  // clips, carries, gain falls
                                         WalkCase{"wild", 255, 5001}, WalkCase{"short", 2, 3}),
                         [](const testing::TestParamInfo<WalkCase>& info) { return std::string(info.param.name); });

// A tone with pauses between its bursts, longer than a chunk: `on` seconds
// of every `period`.
std::vector<float> tone_bursts(double rate_hz, std::size_t length, double on_seconds = 0.3, double period_seconds = 0.5) {
    std::vector<float> x(length);
    for (std::size_t i = 0; i < length; ++i) {
        const double t = static_cast<double>(i) / rate_hz;
        const bool on = std::fmod(t, period_seconds) < on_seconds;
        x[i] = on ? static_cast<float>(0.8 * std::sin(2.0 * std::numbers::pi * 700.0 * t)) : 0.0f;
    }
    return x;
}

TEST(ShapedLevels, HalveSoundsTheLevelsChosenAcrossChunks) {
    const ClipRate rate = clip_rate(std::nullopt);
    for (std::size_t length : {std::size_t{1}, std::size_t{2}, std::size_t{19998}, std::size_t{19999}, std::size_t{45001}}) {
        SCOPED_TRACE(length);
        const std::vector<float> signal = tone_bursts(rate.playing_rate_hz, length);
        std::vector<bool> speech(length);
        for (std::size_t i = 0; i < length; ++i) speech[i] = signal[i] != 0.0f;
        const ShapedLevels shaped = shape_levels(signal, speech, rate);
        const std::vector<int> sounded = halve_levels(shaped.samples, shaped.blocks, static_cast<std::int16_t>(1'000'000 / (256 - rate.time_constant)));
        ASSERT_EQ(sounded.size(), shaped.levels.size());
        EXPECT_TRUE(std::equal(sounded.begin(), sounded.end(), shaped.levels.begin()));
        // Every value of the source is sounded, at most one more to fill a byte.
        EXPECT_GE(sounded.size(), length);
        EXPECT_LE(sounded.size(), length + 1);
    }
}

// Each block is one chunk of HALVE's; a block ends in a pause just beside
// speech where one lies in the second half of a full chunk, or where a long
// pause covers that half, in its last three quarters (a full chunk would end
// inside the pause, its click heard alone); else the chunk is full; the
// blocks hold every sample.
TEST(ChunkLayout, BlocksEndBesideSpeech) {
    const ClipRate rate = clip_rate(std::nullopt);
    const auto full = static_cast<std::size_t>(chunk_values(MOST_BLOCK_SAMPLES));
    const auto lead = static_cast<std::size_t>(0.020 * rate.playing_rate_hz);
    const struct {
        const char* name;
        std::vector<float> signal;
        std::size_t shortest;  // a cut beside speech this far in, or else a full chunk; 0: every chunk full
        bool some_short;       // a chunk cut beside speech under half a full one
    } cases[] = {
        {"bursts", tone_bursts(rate.playing_rate_hz, 90001), full / 2, false},  // a pause every 0.5 s
        // 0.35 s of tone, then 1.05 s of pause: no onset within half to a
        // whole chunk of the first chunk's start
        {"long pauses", tone_bursts(rate.playing_rate_hz, 90001, 0.35, 1.4), full / 4, true},
        {"a steady tone", std::vector<float>(90001, 0.5f), 0, false},
        {"one long pause", std::vector<float>(90001, 0.0f), 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<bool> speech(c.signal.size());
        for (std::size_t i = 0; i < speech.size(); ++i) speech[i] = c.signal[i] != 0.0f;
        const ShapedLevels shaped = shape_levels(c.signal, speech, rate);
        std::size_t total = 0;
        std::size_t value = 0;  // the first value of the block
        bool short_seen = false;
        for (std::size_t b = 0; b < shaped.blocks.size(); ++b) {
            const std::size_t n = shaped.blocks[b];
            total += n;
            ASSERT_LE(n, MOST_BLOCK_SAMPLES);
            if (b + 1 == shaped.blocks.size()) break;
            // A whole number of bytes, every sample sounded but the first.
            ASSERT_EQ(n % 2, 1u) << b;
            value += n - 1;
            const bool full_chunk = n - 1 == full;
            const bool beside = !speech[value] && (speech[value - 1] || speech[value - 2] ||
                                                   std::any_of(speech.begin() + static_cast<std::ptrdiff_t>(value),
                                                               speech.begin() + static_cast<std::ptrdiff_t>(value + lead + 1), [](bool s) { return s; }));
            const bool cut_beside = c.shortest != 0 && beside && n - 1 >= c.shortest;
            EXPECT_TRUE(cut_beside || (full_chunk && (c.shortest == 0 || c.some_short))) << "block " << b << " of " << n;
            short_seen = short_seen || (cut_beside && n - 1 < full / 2);
        }
        EXPECT_EQ(short_seen, c.some_short);
        EXPECT_EQ(total, shaped.samples.size());
    }
    EXPECT_EQ(chunk_values(20000), 19998);
    EXPECT_EQ(chunk_values(2), 0);
    EXPECT_EQ(chunk_values(3), 2);
}

TEST(ShapedLevels, PausesAreHeldAtRest) {
    const ClipRate rate = clip_rate(std::nullopt);
    const std::vector<float> signal = tone_bursts(rate.playing_rate_hz, 30000);
    std::vector<bool> speech(signal.size());
    for (std::size_t i = 0; i < signal.size(); ++i) speech[i] = signal[i] != 0.0f;
    const ShapedLevels shaped = shape_levels(signal, speech, rate);
    const auto pause_start = static_cast<std::size_t>(0.35 * rate.playing_rate_hz);  // 50 ms into the first pause
    const auto pause_end = static_cast<std::size_t>(0.5 * rate.playing_rate_hz);
    for (std::size_t i = pause_start; i < pause_end; ++i) ASSERT_EQ(shaped.levels[i], 8) << i;
    // And the tone, at 80 % of full scale, uses nearly all the levels.
    const std::set<std::uint8_t> used(shaped.levels.begin(), shaped.levels.end());
    EXPECT_GE(used.size(), 14u);
}

TEST(PrepareClip, SpeechUsesEveryLevelAndReadsBackAsClear) {
    const ClipRate rate = clip_rate(std::nullopt);
    // Quiet speech, as a far microphone hears it: levelled, it still uses the whole range.
    std::vector<float> speech = maker_tests::spoken("Kick the ball straight and follow through.", rate.playing_rate_hz);
    for (float& v : speech) v *= 0.02f;
    const PreparedClip clip = prepare_clip(speech, rate);
    EXPECT_EQ(clip.levels_used, 16);
    // Its peaks are driven past the end levels on purpose, one to three
    // values in a hundred (its peaks lowered first, more of the voice lies
    // near them): more would say the levelling overshoots.
    EXPECT_LT(clip.clipped_share, 0.03);
    EXPECT_GT(intelligibility_estimate(speech, clip, *maker_host::make_sound_reader()), 0.8);
    // The render lasts as long as the clip.
    const std::vector<float> render = pc_render(clip, simulated_pc::SpeakerKind::line);
    EXPECT_NEAR(static_cast<double>(render.size()) / RENDER_RATE_HZ, static_cast<double>(speech.size()) / rate.playing_rate_hz, 0.01);
}

// What the estimate listens to is what the player sounds: the clip written
// as a voice file and played by vorpa into a sound file, beside the render
// in this process.
TEST(PcRender, IsThePlayersSound) {
    const ClipRate rate = clip_rate(std::nullopt);
    std::vector<float> speech = maker_tests::spoken("Help the woman get back to her feet.", rate.playing_rate_hz);
    const PreparedClip clip = prepare_clip(speech, rate);
    const test_support::TempDir dir;
    ASSERT_GT(clip.blocks.size(), 1u);
    const auto voc = dir.write("clip.voc", VoiceFileWriter().sound(rate.time_constant, clip.samples, clip.blocks).finish());
    const auto wav = dir / "played.wav";
    test_support::RunOptions options;
    options.env = {{"VORPA_AUDIO", "file:" + wav.string()}, {"VORPA_SPEAKER", "pc"}};
    const auto result = test_support::run(test_support::program("vorpa"), {voc.string()}, options);
    ASSERT_EQ(result.exit_code, 0) << result.err;
    SF_INFO info{};
    SNDFILE* file = sf_open(wav.c_str(), SFM_READ, &info);
    ASSERT_NE(file, nullptr);
    std::vector<short> played(static_cast<std::size_t>(info.frames));
    sf_readf_short(file, played.data(), info.frames);
    sf_close(file);
    ASSERT_EQ(info.samplerate, static_cast<int>(RENDER_RATE_HZ));

    const std::vector<float> render = pc_render(clip, simulated_pc::SpeakerKind::pc);
    ASSERT_NEAR(static_cast<double>(played.size()), static_cast<double>(render.size()), RENDER_RATE_HZ * 0.005);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < std::min(played.size(), render.size()); ++i) {
        if (std::lround(render[i] * 32768.0f) != played[i]) ++differing;
    }
    EXPECT_EQ(differing, 0u);
}

TEST(PrepareClip, SilenceStaysSilent) {
    const ClipRate rate = clip_rate(std::nullopt);
    const PreparedClip clip = prepare_clip(std::vector<float>(5000, 0.0f), rate);
    EXPECT_EQ(clip.levels_used, 1);
    EXPECT_EQ(clip.clipped_share, 0.0);
}

// Between two chunks the engine leaves the line quiet for a moment; in a
// pause that would click at every boundary (a peak of 0.005 of full scale
// through the `pc` speaker). The chunk's last value makes up for it.
TEST(PcRender, APauseStaysQuietAcrossAChunkBoundary) {
    const ClipRate rate = clip_rate(std::nullopt);
    const PreparedClip clip = prepare_clip(std::vector<float>(static_cast<std::size_t>(1.5 * rate.playing_rate_hz), 0.0f), rate);
    const std::vector<float> render = pc_render(clip, simulated_pc::SpeakerKind::pc);
    // From well after the start's step to the end; the boundary at 0.96 s.
    float peak = 0.0f;
    for (auto i = static_cast<std::size_t>(0.5 * RENDER_RATE_HZ); i < static_cast<std::size_t>(1.4 * RENDER_RATE_HZ); ++i) {
        peak = std::max(peak, std::abs(render.at(i)));
    }
    EXPECT_LT(peak, 0.0025f);
}

TEST(EngineTiming, LevelsRiseWithTheWideStepAtRest) {
    const EngineTiming& engine = engine_timing();
    for (int q = 1; q < 16; ++q) EXPECT_GT(engine.line_level[q], engine.line_level[q - 1]) << q;
    const double narrow = engine.line_level[9] - engine.line_level[8];
    EXPECT_NEAR(engine.line_level[8] - engine.line_level[7], 3.0 * narrow, 1e-3);
    EXPECT_NEAR(engine.line_level[15] - engine.line_level[14], narrow, 1e-3);
}

struct RateCase {
    const char* name;
    double asked_hz;
    double plays_near_hz;
};

void PrintTo(const RateCase& c, std::ostream* os) { *os << c.name; }

class ClipRateFor : public testing::TestWithParam<RateCase> {};

TEST_P(ClipRateFor, PlaysNearTheRateAsked) {
    const RateCase c = GetParam();
    const ClipRate rate = clip_rate(c.asked_hz);
    EXPECT_NEAR(rate.playing_rate_hz, c.plays_near_hz, 1.0);
    // The rate really played: the timer's whole ticks per sample of the file's rate.
    const int file_rate = 1'000'000 / (256 - rate.time_constant);
    EXPECT_EQ(ticks_per_sample(rate.time_constant), static_cast<int>(1'193'180 / file_rate));
    EXPECT_DOUBLE_EQ(rate.playing_rate_hz, 1'193'180.0 / ticks_per_sample(rate.time_constant));
}

INSTANTIATE_TEST_SUITE_P(Rates, ClipRateFor,
                         testing::Values(RateCase{"lowest", 3906, 3912.1},  // the file says 3906, the player plays 3912
                                         RateCase{"r8000", 8000, 8007.9}, RateCase{"r22050", 22050, 22095.9},
                                         RateCase{"highest", 32258, 31399.5}),  // nearer than 33144, which 32258 plays at
                         [](const testing::TestParamInfo<RateCase>& info) { return std::string(info.param.name); });

TEST(ClipRate, TheDefaultPlaysEvenly) {
    const ClipRate rate = clip_rate(std::nullopt);
    EXPECT_TRUE(plays_evenly(rate.time_constant));
    EXPECT_EQ(ticks_per_sample(rate.time_constant) % engine_timing().pass_ticks, 0);
    EXPECT_FALSE(plays_evenly(clip_rate(22050.0).time_constant));
}

TEST(ClipRate, RefusesRatesThePlayerDoesNotTake) {
    for (double asked : {0.0, 3900.0, 32259.0, 48000.0, std::nan("")}) {
        SCOPED_TRACE(asked);
        EXPECT_THROW(clip_rate(asked), maker::Refusal);
    }
}

}  // namespace
