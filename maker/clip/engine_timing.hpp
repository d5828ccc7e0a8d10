// What the player's speaker engine does with a level, as a listener hears
// it: how long one pass of port writes lasts, and the share of each pass
// that the speaker line is high for each of the 16 levels. Measured once on
// the simulated PC the player itself runs on, through the engine's own pass,
// so that the preparation works with the levels the line really makes (they
// are unevenly spaced: the pass's last writes last longer than the others).
#pragma once

#include <array>
#include <cstdint>

namespace maker::clip {

struct EngineTiming {
    std::int64_t pass_ticks = 0;           // timer ticks of one pass
    std::array<double, 16> line_level{};  // by level q (0 to 15): the line's mean, 0 (low) to 1 (high)
};

// Measured on first use, the same every time after.
const EngineTiming& engine_timing();

}  // namespace maker::clip
