// The player's rates, beside clip_rate (prepare.hpp): what a voice file's
// time constant becomes on the player's timer.
#pragma once

#include <cstdint>

#include "maker/clip/prepare.hpp"

namespace maker::clip {

// Timer ticks per sample for a time constant, as the player sets them.
int ticks_per_sample(std::uint8_t time_constant);
// True when every sample lasts the same whole number of the engine's passes.
bool plays_evenly(std::uint8_t time_constant);
// The time constant and the rate the player really plays it at.
ClipRate rate_of(std::uint8_t time_constant);

}  // namespace maker::clip
