#include "player/voc_pc.hpp"

#include "player/conditions.hpp"
#include "player/rtext_io.hpp"

namespace VOC_PC {
namespace {

using conditions::Frame;
using VOC_DATA::BLOCK_KIND;
using VOC_DATA::PACK_KIND;
using VOC_DATA::VOICE_BLOCK;

// Set once at start-up.
MACHINE* machine = nullptr;

constexpr std::int16_t START_GAIN = 8;
constexpr std::int16_t MIN_GAIN = 4;
constexpr std::int16_t MAX_GAIN = 32;
constexpr std::int16_t CLIP_PENALTY = 10;

// DURATION counts 1/4096 s.
MACHINE::Time duration_of(std::int32_t DURATION) {
    return MACHINE::Time(static_cast<std::int64_t>(DURATION) * 1'000'000'000 / 4096);
}

void wait_out_silence(const VOICE_BLOCK& BLOCK) {
    const MACHINE::Time end = machine->now() + duration_of(BLOCK.DURATION);
    while (machine->now() < end) {
        if (RTEXT_IO::KEYPRESS()) return;
        // Sleeps on the clock and standard input together, rather than
        // asking both over and over.
        machine->wait_until(end);
    }
}

void sound_block(VOICE_BLOCK& BLOCK) {
    PC_SOUND::SET_RATE(static_cast<std::uint16_t>(BLOCK.RATE));
    if (BLOCK.PACK == PACK_KIND::UNPACKED) HALVE(BLOCK);
    // Blocks that came packed are sounded as they are, two codes per byte.
    machine->play_levels(BLOCK.DATA.data(), static_cast<std::uint16_t>(BLOCK.LENGTH), Here::current());
    machine->sound_played();
}

}  // namespace

void initialise(MACHINE& host, Here call) {
    const Frame frame{"VOC_PC", call};
    machine = &host;
}

void PLAY(VOICE_BLOCK& BLOCK, Here call) {
    const Frame frame{"VOC_PC.PLAY", call};
    switch (BLOCK.KIND) {
        case BLOCK_KIND::SILENCE:
            wait_out_silence(BLOCK);
            break;
        case BLOCK_KIND::VOICE_DATA:
            sound_block(BLOCK);
            break;
        default:
            break;
    }
}

void HALVE(VOICE_BLOCK& BLOCK, Here call) {
    const Frame frame{"VOC_PC.HALVE", call};
    body::halve(BLOCK);
}

body::HALVING body::halve(VOICE_BLOCK& BLOCK) {
    HALVING w{threshold_for(BLOCK.RATE), START_GAIN, 0, 0};
    if (BLOCK.PACK != PACK_KIND::UNPACKED) return w;
    BLOCK.PACK = PACK_KIND::HALVED;
    // Truncated toward zero: 0 for a LENGTH of 0, 1 or 2.
    BLOCK.LENGTH = static_cast<std::int16_t>((BLOCK.LENGTH - 1) / 2);
    std::uint8_t* const DATA = BLOCK.DATA.data();  // DATA(k) is DATA[k - 1]
    int J = 0;
    for (int I = 0; I < BLOCK.LENGTH; ++I) {
        std::array<std::uint8_t, 2> codes{};
        for (std::uint8_t& code : codes) {
            // In range by construction: |S| stays below 32768 for samples 0
            // to 255 and a gain of at most 32.
            auto S = static_cast<std::int16_t>(w.GAIN * (DATA[J + 1] - DATA[J]) + 128 + w.CARRY);
            if (S < 0) {
                w.CARRY = S;
                S = 0;
                w.CLIP_SCORE = static_cast<std::int16_t>(w.CLIP_SCORE + CLIP_PENALTY);
            } else if (S > 255) {
                w.CARRY = static_cast<std::int16_t>(S - 255);
                S = 255;
                w.CLIP_SCORE = static_cast<std::int16_t>(w.CLIP_SCORE + CLIP_PENALTY);
            } else {
                w.CARRY = 0;
                w.CLIP_SCORE = static_cast<std::int16_t>(w.CLIP_SCORE - 1);
            }
            ++J;
            // Values 249 to 255 would give 16: the top level is 15.
            const int q = (S + 7) / 16;
            code = LEVEL_CODES[static_cast<std::size_t>(q == 16 ? 15 : q)];
        }
        // Once per byte, after both values; the new gain applies from the next byte.
        if (w.CLIP_SCORE >= w.THRESHOLD) {
            if (w.GAIN > MIN_GAIN) --w.GAIN;
            w.CLIP_SCORE = 0;
        } else if (w.CLIP_SCORE <= -w.THRESHOLD) {
            if (w.GAIN < MAX_GAIN) ++w.GAIN;
            w.CLIP_SCORE = 0;
        }
        // Sample 2I + 1 has been read: byte I is free.
        DATA[I] = static_cast<std::uint8_t>(codes[0] << 4 | codes[1]);
    }
    return w;
}

}  // namespace VOC_PC
