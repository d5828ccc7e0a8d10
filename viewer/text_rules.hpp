#pragma once
// The two ways of reading a text: DOS's (CR or CR LF ends a line, every
// byte is its code page 437 cell) and the host's (a line feed alone ends a
// line too, and a UTF-8 text is decoded into code page 437 cells). The
// program's start chooses one and passes it in.
#include <optional>
#include <string_view>

namespace viewer {

enum class TextRules { dos, host };

// The rules a setting names: none (or an empty one) for the host's, "dos"
// for DOS's; nothing for any other value.
std::optional<TextRules> text_rules_named(const char* setting);

}  // namespace viewer
