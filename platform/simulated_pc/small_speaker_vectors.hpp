#pragma once
// The small speaker's look-ahead, BLOCK outputs at a time in vectors of 4
// doubles: for processors with such vectors and fused multiply-adds. The
// build chooses the file: small_speaker_vectors.cpp on x86-64, where the
// processor is asked at run time, small_speaker_no_vectors.cpp elsewhere
// (the plain cascade then does all the work).
#include <array>
#include <cstddef>
#include <cstdint>

#include "platform/simulated_pc/small_speaker.hpp"

namespace simulated_pc {

inline constexpr std::size_t LOOK_AHEAD_CHUNK = 64 * SmallSpeaker::BLOCK;

bool look_ahead_supported();

// `end` samples of the line (whole blocks, at most LOOK_AHEAD_CHUNK), after
// the ORDER in `before_line`, through the zeros, the poles, the clamp and
// the rounding into `sound`; `past` the outputs of the block before, then
// of the last one.
void run_look_ahead(const SmallSpeaker::LookAhead& m, const std::int32_t* before_line, const std::int32_t* samples, std::size_t end,
                    std::array<double, SmallSpeaker::BLOCK>& past, std::int16_t* sound);

}  // namespace simulated_pc
