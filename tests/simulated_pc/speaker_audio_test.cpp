// The speaker line heard at 48 kHz: 0 when low, LINE_HIGH when high, the
// mean of a square wave its duty, and no step lost wherever it falls.
#include <gtest/gtest.h>

#include <numeric>
#include <string>
#include <vector>

#include "platform/simulated_pc/band_limited_step.hpp"
#include "platform/simulated_pc/exact_line.hpp"
#include "platform/simulated_pc/speaker_audio.hpp"

namespace {

using simulated_pc::LINE_HIGH;
using simulated_pc::LineChange;
using simulated_pc::PassChanges;
using simulated_pc::PassRun;
using simulated_pc::SpeakerAudio;
using simulated_pc::Tick;

struct Capture final : simulated_pc::AudioOutput {
    std::vector<std::int16_t> samples;
    void write(std::span<const std::int16_t> s) override { samples.insert(samples.end(), s.begin(), s.end()); }
    void drain() override {}
    bool real_time() const override { return false; }
};

TEST(BandLimitedStep, EveryPhaseAddsUpToExactlyOneStep) {
    const auto& step = simulated_pc::band_limited_step();
    for (int p = 0; p < simulated_pc::BandLimitedStep::PHASES; ++p) {
        const auto row = step.row(p);
        ASSERT_EQ(std::accumulate(row.begin(), row.end(), 0), LINE_HIGH);
    }
}

TEST(SpeakerAudio, ALineThatSettlesReadsExactlyZeroOrFullLevelWhateverItsPast) {
    Capture out;
    simulated_pc::ExactLine line;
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
        simulated_pc::ExactLine line;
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

// A pass that changes the line at the ticks given, alternately up and down.
PassChanges pass_of(std::vector<std::uint16_t> at, bool first_high) {
    PassChanges p;
    for (std::size_t i = 0; i < at.size(); ++i) {
        p.at[i] = at[i];
        p.high[i] = (i % 2 == 0) == first_high;
    }
    p.count = at.size();
    return p;
}

enum class Told { as_runs, as_changes, change_by_change };

std::vector<std::int16_t> heard(const std::vector<std::vector<PassRun>>& batches, Told told) {
    Capture out;
    simulated_pc::ExactLine line;
    SpeakerAudio audio(out, line, false);
    for (const auto& batch : batches) {
        if (told == Told::as_runs) {
            audio.follow_passes(batch);
            continue;
        }
        std::vector<LineChange> changes;
        for (const PassRun& run : batch) simulated_pc::for_each_change(run, [&](const LineChange& c) { changes.push_back(c); });
        if (told == Told::as_changes) {
            audio.follow(changes, batch.back().end());
            continue;
        }
        for (std::size_t i = 0; i < changes.size(); ++i) {
            audio.follow({&changes[i], 1}, i + 1 < changes.size() ? changes[i + 1].tick : batch.back().end());
        }
    }
    audio.finish(batches.back().back().end() + 2000);
    return out.samples;
}

// The first sample where two sounds differ, or their length.
std::size_t first_difference(const std::vector<std::int16_t>& a, const std::vector<std::int16_t>& b) {
    std::size_t i = 0;
    while (i < a.size() && i < b.size() && a[i] == b[i]) ++i;
    return i == a.size() && i == b.size() ? a.size() : i;
}

TEST(SpeakerAudio, RunsOfPassesSoundExactlyAsTheirChangesDo) {
    const PassChanges up_down = pass_of({3, 11}, true);
    const PassChanges down_up = pass_of({0, 16}, false);
    const PassChanges three = pass_of({0, 7, 16}, true);
    const PassChanges none = pass_of({}, true);
    const PassChanges far_apart = pass_of({2, 50}, true);  // slow accesses: more than a sample apart
    struct Case {
        std::string name;
        std::vector<std::vector<PassRun>> batches;
    };
    const std::vector<Case> cases{
        {"from_the_very_start", {{{0, 19, 40, &up_down, &up_down}}}},
        {"batches_of_holds",
         {{{1000, 19, 8, &up_down, &up_down}, {1152, 19, 7, &three, &down_up}, {1285, 19, 8, &down_up, &down_up}},
          {{1437, 19, 9, &none, &none}, {1608, 19, 8, &up_down, &up_down}},
          {{1800, 57, 30, &far_apart, &far_apart}}}},
        // Long enough to be completed while steps are still being added,
        // and longer than the sums hold at once.
        {"a_run_of_a_block_and_more", {{{100000, 19, 5000, &up_down, &up_down}}}},
        {"one_long_run", {{{5000, 19, 30000, &up_down, &up_down}}}},
        {"long_after_the_start", {{{400000000, 19, 5000, &three, &up_down}}, {{400100000, 19, 100, &down_up, &down_up}}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto expected = heard(c.batches, Told::change_by_change);
        ASSERT_GT(expected.size(), 0u);
        EXPECT_EQ(first_difference(heard(c.batches, Told::as_changes), expected), expected.size());
        EXPECT_EQ(first_difference(heard(c.batches, Told::as_runs), expected), expected.size());
    }
}

}  // namespace
