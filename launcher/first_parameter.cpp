/*
 * Skips leading separators and copies up to the next one, so an empty or blank tail gives an empty
 * string.
 */
#include "launcher/first_parameter.hpp"

namespace launcher {
namespace {
// Compared as unsigned, so characters from 0x80 up belong to words.
constexpr bool separates(char c) { return static_cast<unsigned char>(c) <= ' '; }
}  // namespace

std::string first_parameter(std::string_view tail) {
    std::size_t start = 0;
    while (start < tail.size() && separates(tail[start])) ++start;
    std::size_t end = start;
    while (end < tail.size() && !separates(tail[end])) ++end;
    return std::string(tail.substr(start, end - start));
}

}  // namespace launcher
