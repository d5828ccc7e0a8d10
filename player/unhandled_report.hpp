#pragma once
// The report that ends the player when a condition reaches the top.
#include "player/conditions.hpp"

namespace conditions {

inline constexpr int UNHANDLED_EXIT_CODE = 5;

// Writes the report to standard output, starting on a fresh line.
void write_unhandled_report(const Raised& raised);

}  // namespace conditions
