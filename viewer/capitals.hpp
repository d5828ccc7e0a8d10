#pragma once
// Letters a to z as A to Z; every other code stays. The status line's name
// and the search use this and nothing wider: accented letters keep their case.
#include <string>
#include <string_view>

namespace viewer {

constexpr char capital_of(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

inline std::string UpperCaseText(std::string_view text) {
    std::string upper(text);
    for (char& c : upper) c = capital_of(c);
    return upper;
}

}  // namespace viewer
