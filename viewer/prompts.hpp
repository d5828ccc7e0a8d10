#pragma once
// Line entry on the status line, with echo and backspace, and the numbers
// typed there.
#include <cstddef>
#include <string>
#include <string_view>

#include "platform/text_screen/console.hpp"

namespace viewer {

// Characters typed until Enter, at most `max_length` of them, echoed at the
// cursor. Backspace takes back the last one; codes 0, 8 and 13 are never
// stored, so an extended key stores the character of its scan code. Every
// other code is stored and echoed as its symbol.
std::string InputLine(text_screen::Console& console, std::size_t max_length);

// The value of the first run of decimal digits among the first `width`
// characters of `text`; 0 when there is none.
long long ParseNumber(std::string_view text, std::size_t width = 5);

// A number from `lower` to `upper` typed in up to `width` characters, or
// `fallback` for an empty entry. Any other entry is erased and the prompt
// waits for another.
long long InputNumber(text_screen::Console& console, long long lower, long long upper, long long fallback,
                      std::size_t width = 5);

}  // namespace viewer
