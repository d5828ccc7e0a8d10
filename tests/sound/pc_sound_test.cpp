// PC_SOUND against the recording PC: the level table, duty, nibble order,
// the quiet state, deadline arithmetic, playing time and the timer set-up,
// followed port write by port write.
#include <gtest/gtest.h>

#include <optional>
#include <vector>

#include "tests/sound/recording_pc.hpp"
#include "player/pc_sound.hpp"
#include "tests/sound/level_rows.hpp"

namespace {

using simulated_pc::RecordingPc;
using simulated_pc::Tick;
using sound_tests::LEVEL_ROW_BITS;
using sound_tests::PASS_TICKS;
using Port = RecordingPc::Port;

// Plays bytes through PC_SOUND on a simulated PC and judges the log of port accesses this leaves.
// Engine takes the PC through the start-up, sets a rate if asked and clears the log; its helpers
// pick out the writes to a port, turn speaker writes into strings of bits and measure the playing
// time. Time is counted in simulated ticks, so the tests can hold the engine to bounds of a few
// ticks. The timer tests use a RecordingPc directly, as they need the log of the start-up itself
// or a PC without the timer set-up.
constexpr std::uint8_t BIOS_PORT_61 = 0x30;

// The start-up waits for the BIOS tick to change, and the default of 40 ticks keeps that wait
// short.
simulated_pc::PcStart start_with(std::uint8_t port61, Tick next_bios_tick_in = 40) {
    simulated_pc::PcStart start;
    start.speaker_port = port61;
    start.next_bios_tick_in = next_bios_tick_in;
    return start;
}

// A PC after the player's start-up, its log cleared.
struct Engine {
    RecordingPc pc;

    explicit Engine(std::uint8_t port61 = BIOS_PORT_61, std::optional<std::uint16_t> rate = std::nullopt)
        : pc(start_with(port61)) {
        PC_SOUND::initialise(pc);
        if (rate) PC_SOUND::SET_RATE(*rate);
        // Without this the log would begin with the start-up's accesses, and playing_time would
        // take the timer set-up's control write for the latch.
        pc.clear_log();
    }

    // The count is 16 bits wide, so a test can pass at most 65535 bytes: 65536 would turn into 0
    // and play nothing.
    void play(const std::vector<std::uint8_t>& bytes) {
        PC_SOUND::PLAY_LEVELS(pc, bytes.data(), static_cast<std::uint16_t>(bytes.size()));
    }

    std::vector<RecordingPc::Access> writes_to(Port port) const {
        std::vector<RecordingPc::Access> out;
        for (const auto& a : pc.log()) {
            if (a.write && a.port == port) out.push_back(a);
        }
        return out;
    }
    // The speaker bits of the passes, without the quiet write at the end.
    std::string pass_bits() const {
        std::string bits;
        const auto writes = writes_to(Port::speaker);
        // Bit 1 is the speaker's data bit. Comparing i + 1 with the size leaves out the last write
        // and also copes with an empty list, where size - 1 would wrap.
        for (std::size_t i = 0; i + 1 < writes.size(); ++i) bits += (writes[i].value & 2) != 0 ? '1' : '0';
        return bits;
    }
    // From READ_TIMER's latch to the quiet write after the last sample.
    Tick playing_time() const {
        const auto latches = writes_to(Port::timer_control);
        const auto speaker = writes_to(Port::speaker);
        // Both lists need an entry, so this is for use after playing at least one byte.
        return speaker.back().tick - latches.front().tick;
    }
};

std::vector<std::uint8_t> bytes_of(std::uint8_t byte, std::size_t count) { return std::vector<std::uint8_t>(count, byte); }

// Multiplying by 0x11 copies the code into both halves: 10 gives 0xAA.
std::uint8_t both_nibbles(int code) { return static_cast<std::uint8_t>(code * 0x11); }

TEST(LevelTable, EveryRowIsItsCodesPassWithThePortsOtherBitsKept) {
    // Bit 1 set at start-up too: the table must replace it, not OR it in.
    for (const std::uint8_t port61 : {std::uint8_t{0x30}, std::uint8_t{0x33}}) {
        for (int code = 0; code < 16; ++code) {
            SCOPED_TRACE(testing::Message() << "port 61h " << int{port61} << ", code " << code);
            Engine engine(port61);
            engine.play({both_nibbles(code)});
            const auto writes = engine.writes_to(Port::speaker);
            // Sixteen writes for the first pass and at least the quiet write after it.
            ASSERT_GE(writes.size(), 17u);
            std::string first_pass;
            for (std::size_t j = 0; j < 16; ++j) {
                first_pass += (writes[j].value & 2) != 0 ? '1' : '0';
                EXPECT_EQ(writes[j].value & ~2, port61 & ~2) << "entry " << j;
            }
            EXPECT_EQ(first_pass, LEVEL_ROW_BITS[static_cast<std::size_t>(code)]);
        }
    }
}

TEST(SpeakerEngine, OverALongRunEachCodeSetsTheBitInItsDutyOfSixteenWrites) {
    for (int code = 0; code < 16; ++code) {
        SCOPED_TRACE(testing::Message() << "code " << code);
        Engine engine(0x3D);
        engine.play(bytes_of(both_nibbles(code), 400));
        const std::string bits = engine.pass_bits();
        ASSERT_EQ(bits.size() % 16, 0u);
        const auto set = std::count(bits.begin(), bits.end(), '1');
        // Compared as products to stay in whole numbers: code 10 has a duty of 5, so 32 writes
        // need 10 set bits, and 10 * 16 = 5 * 32.
        EXPECT_EQ(set * 16, sound_tests::DUTY[static_cast<std::size_t>(code)] * static_cast<long>(bits.size()));
        for (const auto& w : engine.writes_to(Port::speaker)) ASSERT_EQ(w.value & ~2, 0x3D & ~2);
    }
}

TEST(SpeakerEngine, AByteSoundsItsHighNibbleFirst) {
    Engine engine;
    engine.play({0xAB});  // code 10 (duty 5), then code 11 (duty 4)
    const std::string bits = engine.pass_bits();
    ASSERT_EQ(bits.size() % 16, 0u);
    std::string passes;
    for (std::size_t p = 0; p < bits.size(); p += 16) {
        const std::string pass = bits.substr(p, 16);
        // A pass that changed code halfway would match neither row and fail below, so this also
        // checks that codes change between passes.
        if (pass == LEVEL_ROW_BITS[10]) {
            passes += 'A';
        } else if (pass == LEVEL_ROW_BITS[11]) {
            passes += 'B';
        } else {
            FAIL() << "pass " << pass << " is neither code";
        }
    }
    // 149 ticks per sample, 19 per pass: 7 or 8 passes each, A's before B's.
    EXPECT_EQ(passes.find_first_not_of('A'), passes.find('B'));
    // The last A stands right before the first B, so the two codes do not alternate.
    EXPECT_EQ(passes.find_last_of('A') + 1, passes.find('B'));
    EXPECT_GE(passes.find('B'), 7u);
    EXPECT_GE(passes.size() - passes.find('B'), 7u);
}

TEST(SpeakerEngine, EveryCallLeavesPort61hInItsQuietState) {
    for (const std::uint8_t port61 : {std::uint8_t{0x30}, std::uint8_t{0x33}}) {
        for (int last = 0; last < 16; ++last) {
            SCOPED_TRACE(testing::Message() << "port 61h " << int{port61} << ", last code " << last);
            Engine engine(port61);
            // The low nibble of the last byte is the last to sound, so each code in turn comes
            // right before the quiet write.
            engine.play({0x70, static_cast<std::uint8_t>(0xF0 | last)});
            // The quiet value is the whole start-up value: with 0x33, bit 1 has to come back set,
            // not cleared.
            EXPECT_EQ(engine.writes_to(Port::speaker).back().value, port61);
            EXPECT_EQ(engine.pc.machine().speaker_port(), port61);
            EXPECT_EQ(engine.pc.log().back().port, Port::speaker);
        }
    }
}

TEST(SpeakerEngine, PlayingTimeIsTwiceTheCountInSamplesPlusAtMostOnePass) {
    struct Case {
        std::optional<std::uint16_t> rate;  // none: the start-up value
        Tick ticks_per_sample;
    };
    // The timer runs at about 1193182 Hz, and a sample takes the whole part of that divided by the
    // rate: 1193182 / 11025 = 108.2, so 108 ticks.
    const std::vector<Case> cases{{std::nullopt, 149}, {8000, 149}, {3906, 305}, {11025, 108},
                                  {22050, 54},         {32767, 36}};
    const std::vector<std::uint8_t> bytes{0x07, 0x7F, 0xF0, 0x88, 0x12, 0x34, 0x56, 0x9A, 0xBC, 0xDE};
    for (const Case& c : cases) {
        // 500 bytes at 149 ticks per sample make 149000 ticks, more than two turns of the 16-bit
        // count, so deadlines wrap during the run.
        for (const std::size_t count : {std::size_t{1}, std::size_t{10}, std::size_t{500}}) {
            SCOPED_TRACE(testing::Message() << "rate " << c.rate.value_or(0) << ", " << count << " bytes");
            Engine engine(BIOS_PORT_61, c.rate);
            std::vector<std::uint8_t> buffer;
            for (std::size_t i = 0; i < count; ++i) buffer.push_back(bytes[i % bytes.size()]);
            engine.play(buffer);
            // A byte holds two samples: 10 bytes at 149 ticks are 2980, and the run may last up to
            // 2980 + 19 + 4 = 3003.
            const Tick nominal = 2 * static_cast<Tick>(count) * c.ticks_per_sample;
            // The last pass ends with the latch, the 16th write and two reads
            // before the quiet write: 4 ticks of it follow its latch.
            EXPECT_GE(engine.playing_time(), nominal);
            EXPECT_LE(engine.playing_time(), nominal + PASS_TICKS + 4);
        }
    }
}

TEST(SpeakerEngine, DeadlinesThatWrapThroughZeroBehaveLikeAnyOther) {
    Engine engine;
    simulated_pc::SpeakerAndTimer& machine = engine.pc.machine();
    // The count falls by one per tick: wait for it to read 100 at the latch.
    machine.idle_until(machine.now() + static_cast<std::uint16_t>(machine.timer_count() - 100));
    ASSERT_EQ(machine.timer_count(), 100);
    engine.play({0xF7});  // silence for the first sample (deadline 65487), then code 7
    const auto& log = engine.pc.log();
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1].value, 100);  // the low byte read by READ_TIMER
    EXPECT_EQ(log[2].value, 0);
    const auto writes = engine.writes_to(Port::speaker);
    const Tick start = engine.writes_to(Port::timer_control).front().tick;
    Tick first_high = -1;
    for (const auto& w : writes) {
        if ((w.value & 2) != 0) {
            first_high = w.tick;
            break;
        }
    }
    // The first sample ends after its 149 ticks, within one pass.
    ASSERT_GE(first_high, 0);
    EXPECT_GE(first_high - start, 149);
    EXPECT_LE(first_high - start, 149 + PASS_TICKS + 4);
    EXPECT_GE(engine.playing_time(), 2 * 149);
    EXPECT_LE(engine.playing_time(), 2 * 149 + PASS_TICKS + 4);
}

TEST(SpeakerEngine, AByteCountOfZeroReturnsAtOnceWithoutTouchingAPort) {
    Engine engine;
    const Tick before = engine.pc.machine().now();
    // A loop that counts down before it tests for zero would run 65536 times from 0; the buffer is
    // long enough for that run to stay inside it and show up in the log.
    const std::vector<std::uint8_t> beyond(65536, 0x77);  // what a count-down loop would sound
    PC_SOUND::PLAY_LEVELS(engine.pc, beyond.data(), 0);
    EXPECT_TRUE(engine.pc.log().empty());
    EXPECT_EQ(engine.pc.machine().now(), before);
}

TEST(TimerSetUp, ChannelZeroGoesToModeTwoJustAfterTheBiosTickChanges) {
    RecordingPc pc(start_with(BIOS_PORT_61, 5000));
    PC_SOUND::initialise(pc);
    std::vector<RecordingPc::Access> timer_writes;
    std::optional<std::uint8_t> first_tick_word;
    Tick changed_at = -1;
    for (const auto& a : pc.log()) {
        if (a.port == Port::bios_ticks) {
            if (!first_tick_word) first_tick_word = a.value;
            // Keeps the tick of the first read that differs from the first value seen; later reads
            // do not move it.
            if (a.value != *first_tick_word && changed_at < 0) changed_at = a.tick;
        }
        if (a.write && (a.port == Port::timer_control || a.port == Port::timer_count)) timer_writes.push_back(a);
    }
    ASSERT_EQ(timer_writes.size(), 3u);
    EXPECT_EQ(timer_writes[0].port, Port::timer_control);
    // In the timer's control byte 0x34 selects channel 0, low byte then high byte, mode 2, binary
    // counting.
    EXPECT_EQ(timer_writes[0].value, 0x34);
    EXPECT_EQ(timer_writes[1].port, Port::timer_count);
    // A count of 0 means 65536 to the timer, so it runs through the full 16 bits and deadlines can
    // wrap with it.
    EXPECT_EQ(timer_writes[1].value, 0x00);
    EXPECT_EQ(timer_writes[2].port, Port::timer_count);
    EXPECT_EQ(timer_writes[2].value, 0x00);
    // The tick came at 5000; the set-up follows the read that saw it.
    EXPECT_GE(changed_at, 5000);
    EXPECT_GT(timer_writes[0].tick, changed_at);
    EXPECT_LE(timer_writes[0].tick, changed_at + 2);
    EXPECT_EQ(pc.machine().timer_mode(), 2);
}

TEST(TimerSetUp, WithoutItTheBiosModeThreeWouldHalveEveryDuration) {
    const std::vector<std::uint8_t> buffer(200, 0x3C);
    // 400 samples of 149 ticks are 59600; in mode 3 the count falls by two per tick, so the same
    // deadlines are reached after 29800.
    const Tick nominal = 2 * 200 * 149;

    RecordingPc set_up(start_with(BIOS_PORT_61));
    PC_SOUND::initialise(set_up);
    const Tick before = set_up.machine().now();
    PC_SOUND::PLAY_LEVELS(set_up, buffer.data(), 200);
    // The time is taken around the whole call, so the margin also has to cover the accesses before
    // the latch.
    EXPECT_NEAR(static_cast<double>(set_up.machine().now() - before), nominal, PASS_TICKS + 10);

    RecordingPc bios_mode(start_with(BIOS_PORT_61));
    PC_SOUND::build_level_table(bios_mode);  // the start-up without the timer set-up
    // If the simulated PC did not start in mode 3, the halved time below would prove nothing.
    ASSERT_EQ(bios_mode.machine().timer_mode(), 3);
    const Tick bios_before = bios_mode.machine().now();
    PC_SOUND::PLAY_LEVELS(bios_mode, buffer.data(), 200);
    EXPECT_NEAR(static_cast<double>(bios_mode.machine().now() - bios_before), nominal / 2.0, PASS_TICKS + 10);
}

}  // namespace
