#pragma once
// The viewer's command line: the words of the DOS command tail, which only
// the space separates.
#include <optional>
#include <string_view>

namespace viewer {

// The first word of the tail, or nothing when the tail holds none.
std::optional<std::string_view> first_parameter(std::string_view tail);

}  // namespace viewer
