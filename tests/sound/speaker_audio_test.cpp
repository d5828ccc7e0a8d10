// The speaker line heard at 48 kHz: 0 when low, LINE_HIGH when high, the
// mean of a square wave its duty, and no step lost wherever it falls.
#include <gtest/gtest.h>

#include <numeric>
#include <vector>

#include "platform/sound/band_limited_step.hpp"
#include "platform/sound/exact_line.hpp"
#include "platform/sound/speaker_audio.hpp"

namespace {

using sound::LINE_HIGH;
using sound::LineChange;
using sound::SpeakerAudio;
using sound::Tick;

struct Capture final : sound::AudioOutput {
    std::vector<std::int16_t> samples;
    void write(std::span<const std::int16_t> s) override { samples.insert(samples.end(), s.begin(), s.end()); }
    void drain() override {}
    bool real_time() const override { return false; }
};

TEST(BandLimitedStep, EveryPhaseAddsUpToExactlyOneStep) {
    const auto& step = sound::band_limited_step();
    for (int p = 0; p < sound::BandLimitedStep::PHASES; ++p) {
        const auto row = step.row(p);
        ASSERT_EQ(std::accumulate(row.begin(), row.end(), 0), LINE_HIGH);
    }
}

TEST(SpeakerAudio, ALineThatSettlesReadsExactlyZeroOrFullLevelWhateverItsPast) {
    Capture out;
    sound::ExactLine line;
    SpeakerAudio audio(out, line, false);
    // A burst of edges at awkward ticks, ending high, then low.
    std::vector<LineChange> changes;
    bool high = false;
    for (Tick t = 1000; t < 20000; t += 37 + (t % 7)) changes.push_back({t, high = !high});
    if (!high) changes.push_back({20001, high = true});
    audio.follow(changes, 30000);
    const std::vector<LineChange> fall{{30000, false}};
    audio.follow(fall, 60000);
    audio.finish(60000);
    const auto at_tick = [&](Tick t) { return out.samples.at(static_cast<std::size_t>(SpeakerAudio::sample_of(t))); };
    EXPECT_EQ(at_tick(500), 0);
    EXPECT_EQ(at_tick(25000), LINE_HIGH);
    EXPECT_EQ(at_tick(29000), LINE_HIGH);
    EXPECT_EQ(at_tick(40000), 0);
    EXPECT_EQ(out.samples.back(), 0);
    EXPECT_EQ(static_cast<std::int64_t>(out.samples.size()), SpeakerAudio::sample_of(60000));
}

TEST(SpeakerAudio, TheMeanOfASquareWaveIsItsDuty) {
    for (const int high_ticks : {1, 5, 10, 18}) {
        SCOPED_TRACE(testing::Message() << high_ticks << " of 19 ticks high");
        Capture out;
        sound::ExactLine line;
        SpeakerAudio audio(out, line, false);
        std::vector<LineChange> changes;
        const Tick end = 19 * 100000;
        for (Tick t = 0; t < end; t += 19) {
            changes.push_back({t, true});
            changes.push_back({t + high_ticks, false});
        }
        audio.follow(changes, end);
        audio.finish(end);
        // Away from both ends.
        const std::size_t from = 1000, to = out.samples.size() - 1000;
        double sum = 0;
        for (std::size_t i = from; i < to; ++i) sum += out.samples[i];
        EXPECT_NEAR(sum / static_cast<double>(to - from), LINE_HIGH * high_ticks / 19.0, 2.0);
    }
}

}  // namespace
