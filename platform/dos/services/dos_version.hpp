#pragma once
// The DOS version check that comes before any handle call (DOS 2.0 and later).
#include <string_view>

namespace dos {

// Under DOS 1, writes `message` (which ends in CR LF) with function 09h and
// ends the program with INT 20h, the only ways DOS 1 has; returns otherwise.
void require_dos_2(std::string_view message);

}  // namespace dos
