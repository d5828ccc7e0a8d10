#pragma once
// The speaker bit of each write of a pass, entries 0 to 15, for every level
// code: the engine's level table as the system defines it.
#include <array>
#include <string_view>

namespace sound_tests {

inline constexpr std::array<std::string_view, 16> LEVEL_ROW_BITS{
    "1111111000000001", "1111111100000001", "1111111110000001", "1111111111000001",
    "1111111111100001", "1111111111110001", "1111111111111001", "1111111111111101",
    "1111111000000000", "1111110000000000", "1111100000000000", "1111000000000000",
    "1110000000000000", "1100000000000000", "1000000000000000", "0000000000000000",
};

// Duty in writes out of 16, per code.
inline constexpr std::array<int, 16> DUTY{8, 9, 10, 11, 12, 13, 14, 15, 7, 6, 5, 4, 3, 2, 1, 0};

// Share of time the line is high while a code is held, with one tick per
// port access: a pass is 19 accesses (15 writes, the latch, the 16th write,
// two reads), so entry 14 stands for 2 ticks (the latch comes after it) and
// entry 15 for 3 (the reads come after it).
inline double time_high_share(int code) {
    const std::string_view bits = LEVEL_ROW_BITS[static_cast<std::size_t>(code)];
    int ticks = 0;
    for (int j = 0; j < 14; ++j) ticks += bits[static_cast<std::size_t>(j)] == '1';
    ticks += 2 * (bits[14] == '1') + 3 * (bits[15] == '1');
    return ticks / 19.0;
}

inline constexpr int PASS_TICKS = 19;

}  // namespace sound_tests
