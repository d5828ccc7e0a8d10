#pragma once
// VOC_PC: sounds one block: a silence as a pause that a waiting key cuts
// short, a sound block through the speaker engine at its own rate, its
// unpacked 8-bit samples first turned into packed 4-bit level codes.
#include <array>
#include <cstdint>
#include <source_location>

#include "player/pc_sound.hpp"
#include "player/playback.hpp"
#include "player/voc_data.hpp"

namespace VOC_PC {

using Here = std::source_location;

// The package's start-up: the playback that PLAY sounds on and whose clock
// silences wait on, for the whole run.
void initialise(PLAYBACK& playback, Here call = Here::current());

void PLAY(VOC_DATA::VOICE_BLOCK& BLOCK, Here call = Here::current());

// Converts an UNPACKED block in place into HALVED level codes, two per byte:
// each value follows the difference of two neighbouring samples, scaled by
// an automatic gain, with clipping and a carry of the clipped excess.
void HALVE(VOC_DATA::VOICE_BLOCK& BLOCK, Here call = Here::current());

// The level code of each level q (writes out of 16 that set the speaker
// bit): the inverse of the engine's duty rule, so derived from it.
inline constexpr std::array<std::uint8_t, 16> LEVEL_CODES = [] {
    std::array<std::uint8_t, 16> codes{};
    for (std::uint8_t code = 0; code < 16; ++code) codes[static_cast<std::size_t>(PC_SOUND::duty_of(code))] = code;
    return codes;
}();

// The level code of each output value S, 0 to 255: level (S + 7) / 16,
// the top level 15 also for 249 to 255 (which would give 16). HALVE looks
// a value's code up here in one step.
inline constexpr std::array<std::uint8_t, 256> VALUE_CODES = [] {
    std::array<std::uint8_t, 256> codes{};
    for (std::size_t S = 0; S < codes.size(); ++S) codes[S] = LEVEL_CODES[S >= 249 ? 15 : (S + 7) / 16];
    return codes;
}();

namespace body {

// The gain's start, its bounds, and what a clipped value adds to the score.
inline constexpr std::int16_t START_GAIN = 8;
inline constexpr std::int16_t MIN_GAIN = 4;
inline constexpr std::int16_t MAX_GAIN = 32;
inline constexpr std::int16_t CLIP_PENALTY = 10;

// The working state of one conversion, as it stands at its end.
struct HALVING {
    std::int16_t THRESHOLD;
    std::int16_t GAIN;
    std::int16_t CARRY;
    std::int16_t CLIP_SCORE;
};

// The score at which the gain moves: the samples in about 0.2 s (819/4096 s), rounded.
constexpr std::int16_t threshold_for(std::int16_t RATE) {
    return static_cast<std::int16_t>((static_cast<std::int32_t>(RATE) * 819 + 2048) / 4096);
}

// HALVE's work, returning its final state for those who look.
HALVING halve(VOC_DATA::VOICE_BLOCK& BLOCK);

}  // namespace body

}  // namespace VOC_PC
