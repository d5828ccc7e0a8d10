#pragma once
// Console output on DOS handle 1, with DOS line ends (CR LF). Output to a
// device never fails on DOS, so a closed or full standard output is ignored.
#include <string_view>

namespace dos_services {

inline constexpr std::string_view LINE_END = "\r\n";

void put(std::string_view text);
void new_line();
// True when nothing has been written yet or the last byte was a line feed.
bool at_line_start();

}  // namespace dos_services
