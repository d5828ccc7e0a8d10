// The simulated PC running the engine's passes whole, against the same PC
// simulated access by access (the reference): for a table of voice blocks
// (every pack, several rates, silences, chunk boundaries, timer interrupts
// falling inside passes, slower port accesses), the same line changes at the
// same ticks, the same samples, and the machine left in the same state.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "platform/simulated_pc/exact_line.hpp"
#include "platform/simulated_pc/speaker_and_timer.hpp"
#include "platform/simulated_pc/speaker_audio.hpp"
#include "player/pc_sound.hpp"
#include "player/voc_pc.hpp"

namespace {

using simulated_pc::LineChange;
using simulated_pc::Tick;
using VOC_DATA::PACK_KIND;

struct Capture final : simulated_pc::AudioOutput {
    std::vector<std::int16_t> samples;
    void write(std::span<const std::int16_t> s) override { samples.insert(samples.end(), s.begin(), s.end()); }
    void drain() override {}
    bool real_time() const override { return false; }
};

// Keeps every change it is told, in order, and passes it on as it was told.
struct Tee final : simulated_pc::SpeakerLine {
    explicit Tee(simulated_pc::SpeakerLine& next) : next_(next) {}
    void follow(std::span<const LineChange> changes, Tick known_until) override {
        log.insert(log.end(), changes.begin(), changes.end());
        next_.follow(changes, known_until);
    }
    void follow_passes(std::span<const simulated_pc::PassRun> runs) override {
        for (const simulated_pc::PassRun& run : runs) simulated_pc::for_each_change(run, [&](const LineChange& change) { log.push_back(change); });
        next_.follow_passes(runs);
    }
    std::vector<LineChange> log;

private:
    simulated_pc::SpeakerLine& next_;
};

struct Piece {
    std::int16_t rate = 0;  // 0: a silence
    PACK_KIND pack = PACK_KIND::UNPACKED;
    std::vector<std::uint8_t> data;
    Tick silence_ticks = 0;
};

struct Rendered {
    std::vector<LineChange> changes;
    std::vector<std::int16_t> samples;
    Tick end = 0;
    std::uint16_t bios_ticks = 0;
    std::uint16_t timer_count = 0;
    std::int64_t whole_passes = 0;
};

// The engine makes its passes by SHAPE.
template <PC_SOUND::PASS_SHAPE SHAPE = PC_SOUND::PASS>
Rendered render(const std::vector<Piece>& pieces, simulated_pc::PcStart start) {
    Capture out;
    simulated_pc::ExactLine model;
    simulated_pc::SpeakerAudio audio(out, model, (start.speaker_port & pc::SPEAKER_DATA) != 0);
    Tee tee(audio);
    simulated_pc::SpeakerAndTimer pc(start, &tee);
    PC_SOUND::initialise(pc);
    const auto block = std::make_unique<VOC_DATA::VOICE_BLOCK>();
    for (const Piece& piece : pieces) {
        if (piece.rate == 0) {
            pc.idle_until(pc.now() + piece.silence_ticks);
            continue;
        }
        // As VOC_PC sounds a block.
        PC_SOUND::SET_RATE(static_cast<std::uint16_t>(piece.rate));
        block->KIND = VOC_DATA::BLOCK_KIND::VOICE_DATA;
        block->RATE = piece.rate;
        block->PACK = piece.pack;
        block->LENGTH = static_cast<std::int16_t>(piece.data.size());
        std::copy(piece.data.begin(), piece.data.end(), block->DATA.begin());
        if (block->PACK == PACK_KIND::UNPACKED) VOC_PC::HALVE(*block);
        PC_SOUND::PLAY_LEVELS<SHAPE>(pc, block->DATA.data(), static_cast<std::uint16_t>(block->LENGTH));
    }
    pc.flush();
    audio.finish(pc.now());
    Rendered r;
    r.changes = std::move(tee.log);
    r.samples = std::move(out.samples);
    r.end = pc.now();
    r.timer_count = pc.timer_count();
    r.whole_passes = pc.whole_passes_run();
    r.bios_ticks = pc.read_bios_ticks();
    return r;
}

std::uint32_t next_random(std::uint32_t& state) {
    state = state * 1103515245 + 12345;
    return state >> 16;
}

// Speech-like bytes: two tones and a little noise.
std::vector<std::uint8_t> voice(std::size_t n, double rate, std::uint32_t seed) {
    std::vector<std::uint8_t> v(n);
    for (std::size_t i = 0; i < n; ++i) {
        const double t = static_cast<double>(i) / rate;
        const double s = 60 * std::sin(2 * std::numbers::pi * 220 * t) + 30 * std::sin(2 * std::numbers::pi * 1250 * t);
        v[i] = static_cast<std::uint8_t>(std::lround(128 + s) + static_cast<long>(next_random(seed) % 17) - 8);
    }
    return v;
}

std::vector<std::uint8_t> random_bytes(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> v(n);
    for (auto& b : v) b = static_cast<std::uint8_t>(next_random(seed));
    return v;
}

// Runs of one code pair held for a while, then another: long holds as well as quick changes.
std::vector<std::uint8_t> held_runs(std::size_t n, std::uint32_t seed) {
    std::vector<std::uint8_t> v(n);
    std::uint8_t byte = 0;
    for (std::size_t i = 0; i < n; ++i) {
        if (i % 97 == 0) byte = static_cast<std::uint8_t>(next_random(seed));
        v[i] = byte;
    }
    return v;
}

Piece sound_piece(std::int16_t rate, PACK_KIND pack, std::vector<std::uint8_t> data) { return {rate, pack, std::move(data), 0}; }
Piece silence_piece(Tick ticks) { return {0, PACK_KIND::UNPACKED, {}, ticks}; }

struct Case {
    std::string name;
    std::vector<Piece> pieces;
    simulated_pc::PcStart start;
};

simulated_pc::PcStart start_with(Tick next_bios_tick_in, Tick ticks_per_access = 1, std::uint8_t port = 0x30) {
    simulated_pc::PcStart s;
    s.next_bios_tick_in = next_bios_tick_in;
    s.ticks_per_access = ticks_per_access;
    s.speaker_port = port;
    return s;
}

std::vector<Case> cases() {
    std::vector<Case> all;
    all.push_back({"unpacked_8000_in_chunks",
                   {sound_piece(8000, PACK_KIND::UNPACKED, voice(20000, 8000, 1)), sound_piece(8000, PACK_KIND::UNPACKED, voice(20000, 8000, 2)),
                    sound_piece(8000, PACK_KIND::UNPACKED, voice(777, 8000, 3))},
                   start_with(8)});
    all.push_back({"halved_at_every_rate_with_silences",
                   {sound_piece(3906, PACK_KIND::HALVED, held_runs(3000, 4)), silence_piece(40000),
                    sound_piece(11025, PACK_KIND::HALVED, random_bytes(5000, 5)), silence_piece(1),
                    sound_piece(22050, PACK_KIND::HALVED, held_runs(9000, 6)), silence_piece(123457),
                    sound_piece(32767, PACK_KIND::HALVED, random_bytes(9000, 7))},
                   start_with(8)});
    all.push_back({"thirds_and_quartered",
                   {sound_piece(8000, PACK_KIND::THIRDS, random_bytes(6000, 8)), sound_piece(16000, PACK_KIND::QUARTERED, held_runs(8000, 9)),
                    sound_piece(16000, PACK_KIND::QUARTERED, random_bytes(1, 10))},
                   start_with(8)});
    // The first interrupt at every tick of a pass, and late in the timer's round.
    for (const Tick first : {1, 5, 15, 16, 17, 18, 19, 20, 40000, 65536}) {
        all.push_back({"interrupt_first_at_" + std::to_string(first),
                       {sound_piece(22050, PACK_KIND::UNPACKED, voice(8000, 22050, 11)), sound_piece(8000, PACK_KIND::HALVED, held_runs(2000, 12))},
                       start_with(first)});
    }
    all.push_back({"slow_port_accesses",
                   {sound_piece(8000, PACK_KIND::UNPACKED, voice(9000, 8000, 13)), silence_piece(777), sound_piece(11025, PACK_KIND::HALVED, held_runs(4000, 14))},
                   start_with(8, 3)});
    all.push_back({"line_high_at_the_start",
                   {sound_piece(8000, PACK_KIND::HALVED, held_runs(3000, 15))},
                   start_with(8, 1, 0x32)});
    // The quietest code held: passes with no change at all.
    all.push_back({"quiet_code_held",
                   {sound_piece(3906, PACK_KIND::HALVED, std::vector<std::uint8_t>(4000, 0xFF)), sound_piece(8000, PACK_KIND::HALVED, std::vector<std::uint8_t>(2000, 0x77))},
                   start_with(8)});
    return all;
}

// The same line changes at the same ticks, the same samples, and the
// machine left in the same state.
void expect_the_same(const Rendered& fast, const Rendered& reference) {
    ASSERT_EQ(fast.changes.size(), reference.changes.size());
    for (std::size_t i = 0; i < reference.changes.size(); ++i) {
        ASSERT_EQ(fast.changes[i].tick, reference.changes[i].tick) << "change " << i;
        ASSERT_EQ(fast.changes[i].high, reference.changes[i].high) << "change " << i;
    }
    EXPECT_EQ(fast.samples, reference.samples);
    EXPECT_EQ(fast.end, reference.end);
    EXPECT_EQ(fast.bios_ticks, reference.bios_ticks);
    EXPECT_EQ(fast.timer_count, reference.timer_count);
}

TEST(WholePasses, GiveExactlyTheLineChangesAndSamplesOfTheAccessByAccessPc) {
    for (const Case& c : cases()) {
        SCOPED_TRACE(c.name);
        simulated_pc::PcStart reference_start = c.start;
        reference_start.whole_passes = false;
        simulated_pc::PcStart fast_start = c.start;
        fast_start.whole_passes = true;
        const Rendered reference = render(c.pieces, reference_start);
        const Rendered fast = render(c.pieces, fast_start);
        ASSERT_GT(reference.changes.size(), 0u);
        EXPECT_EQ(reference.whole_passes, 0);
        // Most passes go whole: all but the last of each hold, and those cut by a flush.
        EXPECT_GT(fast.whole_passes * 4, static_cast<std::int64_t>(fast.end / (static_cast<Tick>(PC_SOUND::PASS.ACCESSES()) * c.start.ticks_per_access)));
        ASSERT_NO_FATAL_FAILURE(expect_the_same(fast, reference));
    }
}

// The shape of a pass is the engine's alone: made by another shape, the
// passes are computed whole as that shape makes them access by access.
struct ShapeCase {
    const char* name;
    PC_SOUND::PASS_SHAPE shape;
    Rendered (*render)(const std::vector<Piece>&, simulated_pc::PcStart);
};

// The latch after the whole row, and an I/O pause in place of the 16th write before the reads.
constexpr PC_SOUND::PASS_SHAPE LATCH_AFTER_THE_ROW{.WRITES_BEFORE_LATCH = 16, .PAUSES_BEFORE_READS = 1};

const ShapeCase SHAPES[] = {
    {"the_engines", PC_SOUND::PASS, render<PC_SOUND::PASS>},
    {"latch_after_the_row", LATCH_AFTER_THE_ROW, render<LATCH_AFTER_THE_ROW>},
};

// The ticks from one rising edge of the line to the next in the middle of
// a long hold of code 0 (one high run per pass): the length of a pass.
Tick carrier_period(const std::vector<LineChange>& changes) {
    std::vector<Tick> rises;
    for (const LineChange& change : changes) {
        if (change.high) rises.push_back(change.tick);
    }
    return rises.size() < 3 ? 0 : rises[rises.size() / 2 + 1] - rises[rises.size() / 2];
}

TEST(WholePasses, FollowTheShapeTheEngineMakesItsPassesBy) {
    for (const ShapeCase& shape : SHAPES) {
        SCOPED_TRACE(shape.name);
        for (const Tick ticks_per_access : {1, 3}) {
            const std::vector<Piece> held{sound_piece(3906, PACK_KIND::HALVED, std::vector<std::uint8_t>(500, 0x00))};
            simulated_pc::PcStart start = start_with(8, ticks_per_access);
            start.whole_passes = false;
            EXPECT_EQ(carrier_period(shape.render(held, start).changes), static_cast<Tick>(shape.shape.ACCESSES()) * ticks_per_access);
        }
        for (const Case& c : cases()) {
            SCOPED_TRACE(c.name);
            simulated_pc::PcStart reference_start = c.start;
            reference_start.whole_passes = false;
            const Rendered reference = shape.render(c.pieces, reference_start);
            const Rendered fast = shape.render(c.pieces, c.start);
            EXPECT_GT(fast.whole_passes * 4, static_cast<std::int64_t>(fast.end / (static_cast<Tick>(shape.shape.ACCESSES()) * c.start.ticks_per_access)));
            ASSERT_NO_FATAL_FAILURE(expect_the_same(fast, reference));
        }
    }
}

}  // namespace
