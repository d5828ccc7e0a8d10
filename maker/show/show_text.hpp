// A text of the show (the message, a credit line) as the user types it, in
// UTF-8, turned into the code page 437 bytes the launcher writes.
#pragma once

#include <string>
#include <string_view>

namespace maker::show {

// The text's code page 437 bytes; a Refusal (maker/host.hpp) naming `what`
// (the option) and the fault: bytes that are not UTF-8, a character code
// page 437 lacks (named with its column), more than 80 characters. An
// empty text is a text.
std::string show_text(std::string_view utf8, std::string_view what);

}  // namespace maker::show
