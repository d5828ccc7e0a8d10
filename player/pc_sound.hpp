#pragma once
// PC_SOUND: sound on the PC's internal speaker without a sound card. Each
// 4-bit level is pulse-width modulation of the speaker line: port 61h is
// written over and over, bit 1 set in as many of every 16 writes as the
// level asks for. The sample clock is timer channel 0, polled.
//
// The engine is written against the few platform operations below, as a
// template, so that the same code drives any PC that provides them and a
// simulated one inlines into the pass.
#include <array>
#include <bit>
#include <concepts>
#include <cstdint>
#include <source_location>
#include <tuple>
#include <utility>

#include "platform/pc/speaker_ports.hpp"
#include "player/conditions.hpp"

namespace PC_SOUND {

using Here = std::source_location;

// Ports 61h, 43h and 40h, the interrupt flag and the BIOS tick word, as the
// engine relies on them.
template <class Pc>
concept SPEAKER_AND_TIMER = requires(Pc& pc, std::uint8_t byte, typename Pc::InterruptState state) {
    { pc.read_speaker_port() } -> std::same_as<std::uint8_t>;  // IN 61h
    pc.write_speaker_port(byte);                                // OUT 61h: the line follows bit 1 at once
    pc.write_timer_control(byte);                               // OUT 43h
    { pc.read_timer_count() } -> std::same_as<std::uint8_t>;   // IN 40h
    pc.write_timer_count(byte);                                 // OUT 40h
    { pc.mask_interrupts() } -> std::same_as<typename Pc::InterruptState>;  // save the flags, CLI
    pc.restore_interrupts(state);                               // the saved flags back
    { pc.read_bios_ticks() } -> std::same_as<std::uint16_t>;   // the word at 0040:006Ch
    pc.io_delay();                                              // the timer's I/O recovery
};

// Indexed by level code; the number of one bits in word n is the duty of
// code n, in writes out of 16.
inline constexpr std::array<std::uint16_t, 16> LEVEL_PATTERNS{
    0x00FF, 0x01FF, 0x03FF, 0x07FF, 0x0FFF, 0x1FFF, 0x3FFF, 0x7FFF,
    0x00FE, 0x007E, 0x003E, 0x001E, 0x000E, 0x0006, 0x0002, 0x0000,
};

constexpr int duty_of(std::uint8_t code) { return std::popcount(LEVEL_PATTERNS[code & 15]); }

// Row n holds the 16 values for port 61h that a pass of code n writes, in order.
using LEVEL_ROW = std::array<std::uint8_t, 16>;

// The shape of HOLD_LEVEL's pass, from which the engine makes it and which
// a PC that computes whole passes reads (see RUNS_WHOLE_PASSES): the row's
// first WRITES_BEFORE_LATCH writes one straight after the other; with
// interrupts masked, the latch command, the row's other writes,
// PAUSES_BEFORE_READS I/O pauses and the two reads of the count; then the
// deadline test, the sign of the 16-bit difference count - deadline: the
// hold ends when it is PASSED or more.
struct PASS_SHAPE {
    std::size_t WRITES_BEFORE_LATCH;
    std::size_t PAUSES_BEFORE_READS;

    static constexpr std::size_t WRITES = std::tuple_size_v<LEVEL_ROW>;
    static constexpr std::size_t READS = 2;  // low byte, high byte
    static constexpr std::uint16_t PASSED = 0x8000;

    // Port accesses in a pass (an I/O pause takes the time of one), and
    // where the latch and each write of the row fall among them.
    constexpr std::size_t ACCESSES() const { return WRITES + 1 + PAUSES_BEFORE_READS + READS; }
    constexpr std::size_t LATCH_ACCESS() const { return WRITES_BEFORE_LATCH; }
    constexpr std::size_t WRITE_ACCESS(std::size_t j) const { return j < WRITES_BEFORE_LATCH ? j : j + 1; }
};

// The engine's pass: 15 writes, the latch, the 16th write standing between
// the latch and the first read as the timer's recovery time, no pause.
inline constexpr PASS_SHAPE PASS{.WRITES_BEFORE_LATCH = 15, .PAUSES_BEFORE_READS = 0};

namespace body {

inline constexpr std::uint8_t LATCH_CHANNEL_0 = 0x00;    // counter latch command
inline constexpr std::uint8_t CHANNEL_0_MODE_2 = 0x34;   // low then high byte, rate generator, binary
inline constexpr std::uint16_t START_TICKS_PER_SAMPLE = 149;  // about 8000 samples per second

// The package's state, set at start-up and by SET_RATE; nothing outside
// PC_SOUND touches it.
struct STATE {
    std::array<LEVEL_ROW, 16> LEVEL_TABLE{};
    std::uint8_t SAVED_PORT_VALUE = 0;
    std::uint16_t TICKS_PER_SAMPLE = START_TICKS_PER_SAMPLE;
};
inline STATE state;

// Entry j is the saved value with bit 1 replaced by bit 1 of the pattern
// rotated right by j: so that, with entry 15 joining entry 0 of the next
// pass, every code makes one unbroken high run per 16 writes.
constexpr LEVEL_ROW level_row(std::uint8_t saved, std::uint16_t pattern) {
    LEVEL_ROW row{};
    for (std::size_t j = 0; j < row.size(); ++j) {
        row[j] = static_cast<std::uint8_t>((saved & ~pc::SPEAKER_DATA) | (pattern & pc::SPEAKER_DATA));
        pattern = std::rotr(pattern, 1);
    }
    return row;
}

// A simulated PC may offer to run whole passes of a shape at once (see HOLD_LEVEL).
template <class Pc>
concept RUNS_WHOLE_PASSES = requires(Pc& pc, const LEVEL_ROW& row, std::uint16_t deadline) {
    { pc.template run_passes<PASS>(row, deadline) } -> std::same_as<bool>;  // true: the hold has ended
};

// Writes entries FIRST, FIRST + 1, ... of the row, one straight after the other.
template <std::size_t FIRST, SPEAKER_AND_TIMER Pc, std::size_t... J>
[[gnu::always_inline]] inline void write_entries(Pc& pc, const LEVEL_ROW& row, std::index_sequence<J...>) {
    (pc.write_speaker_port(row[FIRST + J]), ...);
}

// The I/O pauses of a pass.
template <SPEAKER_AND_TIMER Pc, std::size_t... J>
[[gnu::always_inline]] inline void pause(Pc& pc, std::index_sequence<J...>) {
    ((static_cast<void>(J), pc.io_delay()), ...);
}

// Private operations.

template <SPEAKER_AND_TIMER Pc>
std::uint16_t READ_TIMER(Pc& pc, Here call = Here::current()) {
    const conditions::Frame frame{"PC_SOUND.READ_TIMER", call};
    const auto flags = pc.mask_interrupts();
    pc.write_timer_control(LATCH_CHANNEL_0);
    pc.io_delay();
    const std::uint8_t low = pc.read_timer_count();
    pc.io_delay();
    const std::uint8_t high = pc.read_timer_count();
    pc.restore_interrupts(flags);
    return static_cast<std::uint16_t>(high << 8 | low);
}

// Sounds CODE for whole passes of SHAPE until the timer count has gone past DEADLINE.
template <PASS_SHAPE SHAPE = PASS, SPEAKER_AND_TIMER Pc>
void HOLD_LEVEL(Pc& pc, std::uint8_t CODE, std::uint16_t DEADLINE, Here call = Here::current()) {
    static_assert(SHAPE.WRITES_BEFORE_LATCH <= PASS_SHAPE::WRITES);
    const conditions::Frame frame{"PC_SOUND.HOLD_LEVEL", call};
    const LEVEL_ROW& row = state.LEVEL_TABLE[CODE & 15];
    while (true) {
        // Only a simulation: it computes the passes that follow, up to the
        // one that ends the hold, exactly as the loop below would run them.
        if constexpr (RUNS_WHOLE_PASSES<Pc>) {
            if (pc.template run_passes<SHAPE>(row, DEADLINE)) return;
        }
        // Straight-line: the writes before the latch with nothing computed in between.
        write_entries<0>(pc, row, std::make_index_sequence<SHAPE.WRITES_BEFORE_LATCH>{});
        // The writes after the latch stand between it and the first read,
        // and the step back to the row's start between the two reads: the
        // timer's recovery time, with no idle pause in the engine's shape.
        const auto flags = pc.mask_interrupts();
        pc.write_timer_control(LATCH_CHANNEL_0);
        write_entries<SHAPE.WRITES_BEFORE_LATCH>(pc, row, std::make_index_sequence<PASS_SHAPE::WRITES - SHAPE.WRITES_BEFORE_LATCH>{});
        pause(pc, std::make_index_sequence<SHAPE.PAUSES_BEFORE_READS>{});
        const std::uint8_t low = pc.read_timer_count();
        const std::uint8_t high = pc.read_timer_count();
        pc.restore_interrupts(flags);
        const auto count = static_cast<std::uint16_t>(high << 8 | low);
        if (static_cast<std::uint16_t>(count - DEADLINE) >= PASS_SHAPE::PASSED) return;
    }
}

}  // namespace body

// Start-up, steps 1 to 3: the sample length before any rate is set, the
// speaker's quiet state, and the level table.
template <SPEAKER_AND_TIMER Pc>
void build_level_table(Pc& pc) {
    body::state.TICKS_PER_SAMPLE = body::START_TICKS_PER_SAMPLE;
    body::state.SAVED_PORT_VALUE = pc.read_speaker_port();
    for (std::size_t n = 0; n < LEVEL_PATTERNS.size(); ++n) {
        body::state.LEVEL_TABLE[n] = body::level_row(body::state.SAVED_PORT_VALUE, LEVEL_PATTERNS[n]);
    }
}

// Start-up, the timer: channel 0 into mode 2 with count 65536, a free-running
// down-counter that falls by one per tick (the BIOS's mode 3 falls by two,
// which would halve every duration). Changed just after a BIOS tick, as the
// interrupt rate stays the same. It is not set back at the end.
template <SPEAKER_AND_TIMER Pc>
void set_up_timer(Pc& pc) {
    const std::uint16_t ticks = pc.read_bios_ticks();
    while (pc.read_bios_ticks() == ticks) {
    }
    pc.write_timer_control(body::CHANNEL_0_MODE_2);
    pc.write_timer_count(0x00);
    pc.write_timer_count(0x00);
}

// The package's start-up initialisation, run once before the main program.
template <SPEAKER_AND_TIMER Pc>
void initialise(Pc& pc, Here call = Here::current()) {
    const conditions::Frame frame{"PC_SOUND", call};
    build_level_table(pc);
    set_up_timer(pc);
}

// TICKS_PER_SAMPLE := 1193180 / RATE, truncated. The caller passes at least
// 37, so that it fits 16 bits and stays below 32768 (the player: 3906 to 32767).
void SET_RATE(std::uint16_t RATE, Here call = Here::current());

// Plays the 2 x COUNT level codes of the packed buffer at LEVELS (high nibble
// first) at the current rate, then leaves port 61h in its quiet state. Holds
// the processor until the last sample's deadline has passed.
// (A test may give passes of another SHAPE.)
template <PASS_SHAPE SHAPE = PASS, SPEAKER_AND_TIMER Pc>
void PLAY_LEVELS(Pc& pc, const std::uint8_t* LEVELS, std::uint16_t COUNT, Here call = Here::current()) {
    const conditions::Frame frame{"PC_SOUND.PLAY_LEVELS", call};
    // No bytes, no sound. (A loop that counted down before testing would
    // sound 65536 bytes of whatever follows the buffer.)
    if (COUNT == 0) return;
    const std::uint16_t ticks = body::state.TICKS_PER_SAMPLE;
    // Every deadline follows from this one reading, so time lost to a long
    // pass or an interrupt is made up by the next sample, never added up.
    auto deadline = body::READ_TIMER(pc);
    for (std::uint16_t i = 0; i < COUNT; ++i) {
        const std::uint8_t byte = LEVELS[i];
        deadline = static_cast<std::uint16_t>(deadline - ticks);
        body::HOLD_LEVEL<SHAPE>(pc, static_cast<std::uint8_t>(byte >> 4), deadline);
        deadline = static_cast<std::uint16_t>(deadline - ticks);
        body::HOLD_LEVEL<SHAPE>(pc, static_cast<std::uint8_t>(byte & 0x0F), deadline);
    }
    pc.write_speaker_port(body::state.SAVED_PORT_VALUE);
}

}  // namespace PC_SOUND
