#pragma once
// The launcher's first command-line word, as its console layer splits the
// command tail: blanks and every character below the blank separate words.
#include <string>
#include <string_view>

namespace launcher {

std::string first_parameter(std::string_view command_tail);

}  // namespace launcher
