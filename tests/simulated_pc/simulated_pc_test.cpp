// The simulated PC as the hardware behaves: timer channel 0 in its modes,
// the latch and the byte order of port 40h, the BIOS tick word under the
// interrupt flag, the time each access takes and the speaker line it shows.
#include <gtest/gtest.h>

#include <vector>

#include "platform/simulated_pc/speaker_and_timer.hpp"

namespace {

using simulated_pc::LineChange;
using simulated_pc::PcStart;
using simulated_pc::SpeakerAndTimer;
using simulated_pc::Tick;

std::uint16_t read_count(SpeakerAndTimer& pc) {
    const std::uint8_t low = pc.read_timer_count();
    const std::uint8_t high = pc.read_timer_count();
    return static_cast<std::uint16_t>(high << 8 | low);
}

void program(SpeakerAndTimer& pc, std::uint8_t control, std::uint16_t count) {
    pc.write_timer_control(control);
    pc.write_timer_count(static_cast<std::uint8_t>(count & 0xFF));
    pc.write_timer_count(static_cast<std::uint8_t>(count >> 8));
}

TEST(SimulatedTimer, CountFallsByTwoPerTickInModeThreeAndByOneInModeTwo) {
    struct Case {
        const char* name;
        std::uint8_t control;  // 0: as the BIOS left it
        int fall_per_tick;
    };
    for (const Case& c : {Case{"BIOS mode 3", 0, 2}, Case{"mode 2", 0x34, 1}, Case{"mode 3", 0x36, 2}}) {
        SCOPED_TRACE(c.name);
        SpeakerAndTimer pc;
        if (c.control != 0) program(pc, c.control, 0);
        std::vector<std::uint16_t> counts;
        for (int i = 0; i < 4; ++i) {
            pc.idle_until(pc.now() + 1000);
            pc.write_timer_control(0x00);  // latch
            counts.push_back(read_count(pc));
        }
        // Each round: 1000 ticks idle plus three accesses.
        for (std::size_t i = 1; i < counts.size(); ++i) {
            EXPECT_EQ(static_cast<std::uint16_t>(counts[i - 1] - counts[i]), 1003 * c.fall_per_tick);
        }
        EXPECT_EQ(pc.timer_mode(), c.control == 0x34 ? 2 : 3);
    }
}

TEST(SimulatedTimer, ModeTwoRunsThroughAll65536CountsAndWrapsThroughZero) {
    SpeakerAndTimer pc;
    program(pc, 0x34, 0);
    // Loaded with 65536 (read as 0) at the last write, one access ago.
    EXPECT_EQ(pc.timer_count(), 65535);
    pc.idle_until(pc.now() + 65534);
    EXPECT_EQ(pc.timer_count(), 1);
    pc.idle_until(pc.now() + 1);
    EXPECT_EQ(pc.timer_count(), 0);
    pc.idle_until(pc.now() + 1);
    EXPECT_EQ(pc.timer_count(), 65535);
}

TEST(SimulatedTimer, ALatchHoldsTheCountForTheNextLowAndHighRead) {
    SpeakerAndTimer pc;
    program(pc, 0x34, 0);
    pc.idle_until(pc.now() + 300);
    const std::uint16_t at_latch = pc.timer_count();
    pc.write_timer_control(0x00);
    pc.idle_until(pc.now() + 5000);
    pc.write_timer_control(0x00);  // a second latch before the reads changes nothing
    EXPECT_EQ(pc.read_timer_count(), at_latch & 0xFF);
    pc.idle_until(pc.now() + 5000);
    EXPECT_EQ(pc.read_timer_count(), at_latch >> 8);
    // Released: the next pair reads the running count, low byte first.
    const std::uint16_t low_at = pc.timer_count();
    const std::uint8_t low = pc.read_timer_count();
    const std::uint16_t high_at = pc.timer_count();
    const std::uint8_t high = pc.read_timer_count();
    EXPECT_EQ(low, low_at & 0xFF);
    EXPECT_EQ(high, high_at >> 8);
}

TEST(SimulatedPcClock, EveryPortAccessTakesItsTime) {
    for (const Tick cost : {Tick{1}, Tick{3}}) {
        PcStart start;
        start.ticks_per_access = cost;
        SpeakerAndTimer pc(start);
        pc.write_speaker_port(0x32);
        pc.read_speaker_port();
        pc.write_timer_control(0x00);
        pc.read_timer_count();
        pc.io_delay();
        pc.mask_interrupts();  // the flags are not a port: no time
        EXPECT_EQ(pc.now(), 5 * cost);
    }
}

TEST(BiosTicks, TheWordRisesEvery65536TicksAndWaitsWhileInterruptsAreMasked) {
    PcStart start;
    start.bios_ticks = 0xFFFF;
    start.next_bios_tick_in = 100;
    SpeakerAndTimer pc(start);
    EXPECT_EQ(pc.read_bios_ticks(), 0xFFFF);
    pc.idle_until(100);
    EXPECT_EQ(pc.read_bios_ticks(), 0x0000);  // a word: it wraps
    pc.idle_until(100 + 65000);
    EXPECT_EQ(pc.read_bios_ticks(), 0x0000);

    const SpeakerAndTimer::InterruptState was = pc.mask_interrupts();
    EXPECT_FALSE(pc.interrupts_enabled());
    pc.idle_until(100 + 65536 + 10);
    EXPECT_EQ(pc.read_bios_ticks(), 0x0000);  // due, but masked
    pc.restore_interrupts(was);
    EXPECT_TRUE(pc.interrupts_enabled());
    EXPECT_EQ(pc.read_bios_ticks(), 0x0001);

    // Restoring a masked state leaves interrupts masked.
    const auto outer = pc.mask_interrupts();
    const auto inner = pc.mask_interrupts();
    pc.restore_interrupts(inner);
    EXPECT_FALSE(pc.interrupts_enabled());
    pc.restore_interrupts(outer);
    EXPECT_TRUE(pc.interrupts_enabled());
}

struct Listener final : simulated_pc::SpeakerLine {
    std::vector<LineChange> changes;
    Tick known_until = 0;
    void follow(std::span<const LineChange> c, Tick until) override {
        changes.insert(changes.end(), c.begin(), c.end());
        EXPECT_GE(until, known_until);
        known_until = until;
    }
};

TEST(SpeakerLine, OnlyBitOneOfPort61hMovesItAndEachChangeKeepsItsTick) {
    Listener listener;
    SpeakerAndTimer pc({}, &listener);
    pc.write_speaker_port(0x31);  // timer 2 gate: not the speaker
    pc.write_speaker_port(0x33);
    pc.write_speaker_port(0x33);
    pc.idle_until(1000);
    pc.write_speaker_port(0x30);
    pc.flush();
    ASSERT_EQ(listener.changes.size(), 2u);
    EXPECT_EQ(listener.changes[0].tick, 1);
    EXPECT_TRUE(listener.changes[0].high);
    EXPECT_EQ(listener.changes[1].tick, 1000);
    EXPECT_FALSE(listener.changes[1].high);
    EXPECT_EQ(listener.known_until, 1001);
}

TEST(SpeakerLine, TheListenerHearsALineThatHoldsStillToo) {
    Listener listener;
    SpeakerAndTimer pc({}, &listener);
    for (int i = 0; i < 100000; ++i) pc.io_delay();
    // Not only at the end: a real-time output keeps pace meanwhile.
    EXPECT_GT(listener.known_until, 90000);
}

}  // namespace
