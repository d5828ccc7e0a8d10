// The sound the real vorpa renders into a file (VORPA_AUDIO=file:...),
// measured: its length against the blocks' sound and silence, its level
// sample period by sample period, and a held level free of any carrier.
#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

#include "platform/pc/speaker_ports.hpp"
#include "player/voc_pc.hpp"
#include "tests/sound/level_rows.hpp"
#include "tests/support/run_program.hpp"
#include "tests/support/sound_file.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/voc_builder.hpp"

namespace {

using sound_tests::read_sound_file;
using sound_tests::SoundFile;
using test_support::TempDir;
using test_support::VocBuilder;

constexpr double TICKS_PER_SECOND = pc::TIMER_INPUT_HZ;
constexpr double SAMPLES_PER_TICK = 48000 / TICKS_PER_SECOND;
// Time constants and the ticks per sample of the rates they give.
constexpr std::uint8_t TC_8000 = 131;   // 8000 Hz: 149 ticks
constexpr std::uint8_t TC_11111 = 166;  // 11111 Hz: 107 ticks
constexpr std::uint8_t TC_22222 = 211;  // 22222 Hz: 53 ticks
constexpr std::uint8_t HALVED = 1;
constexpr std::uint8_t QUARTERED = 3;
// Ticks from the machine's start to the first sound: the engine's start-up
// reads and writes, and READ_TIMER's latch.
constexpr double START_TICKS = 17;

SoundFile render(const TempDir& dir, const std::vector<std::uint8_t>& voc, const std::string& name = "out.wav") {
    const auto file = dir.write("clip.voc", voc);
    const auto sound_path = dir / name;
    test_support::RunOptions options;
    options.env = {{"VORPA_AUDIO", "file:" + sound_path.string()}, {"VORPA_SPEAKER", "line"}};
    const auto result = test_support::run(test_support::program("vorpa"), {file.string()}, options);
    EXPECT_EQ(result.exit_code, 0) << result.out << result.err;
    EXPECT_EQ(result.err, "");
    return read_sound_file(sound_path);
}

std::vector<std::uint8_t> sine(std::size_t n, double hz, double rate) {
    std::vector<std::uint8_t> s(n);
    for (std::size_t i = 0; i < n; ++i) s[i] = static_cast<std::uint8_t>(128 + 90 * std::sin(2 * std::numbers::pi * hz * i / rate));
    return s;
}

std::uint8_t both_nibbles(int code) { return static_cast<std::uint8_t>(code * 0x11); }

TEST(VorpaSoundFile, LastsAsLongAsItsBlocksSoundAndSilence) {
    TempDir dir;
    const auto voc = VocBuilder()
                         .sound(TC_8000, 0, sine(5001, 440, 8000))           // 5000 values
                         .silence(3999, TC_8000)                             // 0.5 s
                         .sound_of_length(TC_22222, HALVED, 3000, 0x3C)      // 6000 samples
                         .sound(TC_11111, 0, sine(45000, 300, 11111))        // chunks: 19998 + 19998 + 4998 values
                         .sound(TC_8000, 0, {})                              // no samples: no sound at all
                         .sound_of_length(TC_8000, QUARTERED, 1000, 0x5A)    // 2000 samples
                         .silence(0, 0)                                      // 1/4096 s
                         .silence(0, TC_8000)                                // DURATION 0: no time at all
                         .terminator()
                         .take();
    const SoundFile sound = render(dir, voc);
    EXPECT_EQ(sound.rate, 48000);
    EXPECT_EQ(sound.channels, 1);
    const double ticks = 5000 * 149 + 0.5 * TICKS_PER_SECOND + 6000 * 53 + (19998 + 19998 + 4998) * 107 + 2000 * 149 +
                         TICKS_PER_SECOND / 4096;
    // Each chunk may run one pass (19 ticks) over, and spends 6 ticks on its
    // timer reading and the quiet write; 5 chunks and the start-up.
    const double slack_ticks = START_TICKS + 5 * (19 + 6);
    const double frames = static_cast<double>(sound.samples.size());
    EXPECT_GE(frames, ticks * SAMPLES_PER_TICK - 1);
    EXPECT_LE(frames, (ticks + slack_ticks) * SAMPLES_PER_TICK + 1);
    // The silences are silent.
    const double silence_start = (START_TICKS + 5000 * 149) * SAMPLES_PER_TICK;
    EXPECT_EQ(sound_tests::mean(sound.samples, static_cast<std::size_t>(silence_start) + 50,
                                static_cast<std::size_t>(silence_start + 0.5 * 48000) - 50),
              0.0);
}

TEST(VorpaSoundFile, FlacWhenTheNameSaysSo) {
    TempDir dir;
    const SoundFile sound = render(dir, VocBuilder().sound_of_length(TC_8000, HALVED, 4000, 0x77).terminator().take(), "out.flac");
    const auto format = test_support::read_file(dir / "out.flac");
    ASSERT_GE(format.size(), 4u);
    EXPECT_EQ(std::string(format.begin(), format.begin() + 4), "fLaC");
    EXPECT_NEAR(static_cast<double>(sound.samples.size()), 8000 * 149 * SAMPLES_PER_TICK, 2);
}

TEST(VorpaSoundFile, TheMeanOverEachSamplePeriodFollowsTheLevels) {
    // Every level, each held for 16 samples, in an order that jumps about.
    const std::vector<int> levels{8, 15, 0, 12, 4, 9, 7, 1, 14, 2, 13, 3, 11, 5, 10, 6};
    constexpr int HOLD = 16;
    std::vector<std::uint8_t> packed;
    for (const int q : levels) {
        for (int i = 0; i < HOLD / 2; ++i) packed.push_back(both_nibbles(VOC_PC::LEVEL_CODES[static_cast<std::size_t>(q)]));
    }
    TempDir dir;
    const SoundFile sound = render(dir, VocBuilder().sound(TC_8000, HALVED, packed).terminator().take());
    for (std::size_t h = 0; h < levels.size(); ++h) {
        const int code = VOC_PC::LEVEL_CODES[static_cast<std::size_t>(levels[h])];
        const double expected = sound_tests::time_high_share(code) * 16384;
        // The sample periods inside the hold, clear of the steps at its ends.
        for (std::size_t k = h * HOLD + 2; k < (h + 1) * HOLD - 2; ++k) {
            const double from = (START_TICKS + static_cast<double>(k) * 149) * SAMPLES_PER_TICK;
            const double to = from + 149 * SAMPLES_PER_TICK;
            const double m = sound_tests::mean(sound.samples, static_cast<std::size_t>(std::lround(from)),
                                               static_cast<std::size_t>(std::lround(to)));
            ASSERT_NEAR(m, expected, 0.01 * 16384) << "level " << levels[h] << ", sample " << k;
        }
    }
    // The levels themselves rise with q: time high per pass grows with the duty.
    for (int q = 1; q < 16; ++q) {
        EXPECT_GT(sound_tests::time_high_share(VOC_PC::LEVEL_CODES[static_cast<std::size_t>(q)]),
                  sound_tests::time_high_share(VOC_PC::LEVEL_CODES[static_cast<std::size_t>(q - 1)]));
    }
}

TEST(VorpaSoundFile, AHeldLevelShowsNoCarrier) {
    const std::vector<int> codes{0, 7, 8, 3, 14};
    VocBuilder voc;
    for (const int code : codes) voc.sound_of_length(TC_22222, HALVED, 20000, both_nibbles(code));
    TempDir dir;
    const SoundFile sound = render(dir, voc.terminator().take());
    const double block_samples = 40000 * 53 * SAMPLES_PER_TICK;
    for (std::size_t b = 0; b < codes.size(); ++b) {
        SCOPED_TRACE(testing::Message() << "code " << codes[b]);
        constexpr std::size_t N = 32768;
        const auto centre = static_cast<std::size_t>((START_TICKS * SAMPLES_PER_TICK) + (b + 0.5) * block_samples);
        const std::span<const std::int16_t> stretch(sound.samples.data() + centre - N / 2, N);
        EXPECT_LE(sound_tests::strongest_component_dbfs(stretch), -60.0);
        EXPECT_NEAR(sound_tests::mean(stretch, 0, N), sound_tests::time_high_share(codes[b]) * 16384, 1.0);
    }
}

TEST(VorpaSoundFile, StandardHandlesLeftClosedTakeNothingIntoTheSoundFile) {
    // A handle left closed must not pass to the sound file: the descriptions
    // (standard output) and messages (standard error) would go into it.
    TempDir dir;
    const auto voc = VocBuilder().text("words").sound(TC_8000, 0, sine(801, 440, 8000)).silence(799, TC_8000).terminator().take();
    const SoundFile expected = render(dir, voc, "expected.wav");
    for (const std::string closed : {">&-", "<&- >&- 2>&-"}) {
        SCOPED_TRACE(closed);
        const auto wav = dir / "closed.wav";
        test_support::RunOptions options;
        options.env = {{"VORPA_AUDIO", "file:" + wav.string()}, {"VORPA_SPEAKER", "line"}};
        options.cwd = dir.path();
        const auto result = test_support::run("/bin/sh", {"-c", "exec \"$0\" clip.voc " + closed, test_support::program("vorpa").string()}, options);
        EXPECT_EQ(result.exit_code, 0) << result.err;
        EXPECT_EQ(test_support::read_file(wav), test_support::read_file(dir / "expected.wav"));
        EXPECT_EQ(read_sound_file(wav).samples, expected.samples);
    }
}

}  // namespace
