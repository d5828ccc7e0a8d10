/*
 * Finds the first run of non-space characters in the tail and returns it as a view, valid only
 * while the tail's characters live.
 */
#include "viewer/parameters.hpp"

namespace viewer {

std::optional<std::string_view> first_parameter(std::string_view tail) {
    const std::size_t start = tail.find_first_not_of(' ');
    if (start == std::string_view::npos) return std::nullopt;
    const std::size_t end = tail.find(' ', start);
    return tail.substr(start, end == std::string_view::npos ? std::string_view::npos : end - start);
}

}  // namespace viewer
