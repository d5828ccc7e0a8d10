#include "player/voc_pc.hpp"

#include "player/conditions.hpp"
#include "player/rtext_io.hpp"

namespace VOC_PC {
namespace {

using conditions::Frame;
using VOC_DATA::BLOCK_KIND;
using VOC_DATA::PACK_KIND;
using VOC_DATA::VOICE_BLOCK;
using body::CLIP_PENALTY;
using body::MAX_GAIN;
using body::MIN_GAIN;
using body::START_GAIN;

// Set once at start-up.
PLAYBACK* playback = nullptr;

// DURATION counts 1/4096 s.
PLAYBACK::Time duration_of(std::int32_t DURATION) {
    return PLAYBACK::Time(static_cast<std::int64_t>(DURATION) * 1'000'000'000 / 4096);
}

void wait_out_silence(const VOICE_BLOCK& BLOCK) {
    const PLAYBACK::Time end = playback->now() + duration_of(BLOCK.DURATION);
    while (playback->now() < end) {
        if (RTEXT_IO::KEYPRESS()) return;
        // Sleeps on the clock and standard input together, rather than
        // asking both over and over.
        playback->wait_until(end);
    }
}

void sound_block(VOICE_BLOCK& BLOCK) {
    PC_SOUND::SET_RATE(static_cast<std::uint16_t>(BLOCK.RATE));
    if (BLOCK.PACK == PACK_KIND::UNPACKED) HALVE(BLOCK);
    // Blocks that came packed are sounded as they are, two codes per byte.
    playback->play_levels(BLOCK.DATA.data(), static_cast<std::uint16_t>(BLOCK.LENGTH), Here::current());
    playback->sound_played();
}

}  // namespace

void initialise(PLAYBACK& host, Here call) {
    const Frame frame{"VOC_PC", call};
    playback = &host;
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
    // The arithmetic is that of 16-bit values, done in ints: nothing here
    // leaves 16 bits (samples 0 to 255, a gain of at most 32).
    const int LENGTH = BLOCK.LENGTH;  // a local: the stores to DATA may not touch it
    const int THRESHOLD = w.THRESHOLD;
    int GAIN = START_GAIN;
    int CARRY = 0;
    // CLIP_SCORE + THRESHOLD - 1, so that one unsigned comparison tells that
    // the score lies strictly between -THRESHOLD and THRESHOLD (no gain step).
    int score = THRESHOLD - 1;
    const auto no_step = static_cast<unsigned>(2 * THRESHOLD - 1);
    for (int I = 0; I < LENGTH; ++I) {
        const std::uint8_t* const J = DATA + 2 * I;  // DATA(2I + 1), the first sample of byte I
        int S1 = GAIN * (J[1] - J[0]) + 128 + CARRY;
        int S2 = GAIN * (J[2] - J[1]) + 128;
        if (static_cast<unsigned>(S1) <= 255 && static_cast<unsigned>(S2) <= 255) [[likely]] {
            // Neither value clipped: no carry, the score 2 lower; so the
            // gain can only rise.
            CARRY = 0;
            score -= 2;
            if (score < 0) [[unlikely]] {
                if (GAIN < MAX_GAIN) ++GAIN;
                score = THRESHOLD - 1;
            }
        } else {
            auto clip = [&](int& S) {
                if (S < 0) {
                    CARRY = S;
                    S = 0;
                    score += CLIP_PENALTY;
                } else if (S > 255) {
                    CARRY = S - 255;
                    S = 255;
                    score += CLIP_PENALTY;
                } else {
                    CARRY = 0;
                    --score;
                }
            };
            clip(S1);
            S2 += CARRY;
            clip(S2);
            // Once per byte, after both values; the new gain applies from the next byte.
            if (static_cast<unsigned>(score) >= no_step) {
                if (score > 0) {
                    if (GAIN > MIN_GAIN) --GAIN;
                } else if (GAIN < MAX_GAIN) {
                    ++GAIN;
                }
                score = THRESHOLD - 1;
            }
        }
        // Sample 2I + 1 has been read: byte I is free.
        DATA[I] = static_cast<std::uint8_t>(VALUE_CODES[static_cast<unsigned>(S1)] << 4 |
                                            VALUE_CODES[static_cast<unsigned>(S2)]);
    }
    w.GAIN = static_cast<std::int16_t>(GAIN);
    w.CARRY = static_cast<std::int16_t>(CARRY);
    w.CLIP_SCORE = static_cast<std::int16_t>(score - (THRESHOLD - 1));
    return w;
}

}  // namespace VOC_PC
