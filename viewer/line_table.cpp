/*
 * Searches lines for text in capitals, trying each position in turn.
 */
#include "viewer/line_table.hpp"

#include "viewer/capitals.hpp"

namespace viewer {

// An empty `upper` is found in every line, even an empty one.
bool holds(std::string_view line, std::string_view upper) {
    if (upper.size() > line.size()) return false;
    for (std::size_t at = 0; at + upper.size() <= line.size(); ++at) {
        std::size_t k = 0;
        while (k < upper.size() && capital_of(line[at + k]) == upper[k]) ++k;
        if (k == upper.size()) return true;
    }
    return false;
}

// Nothing limits `last` here, so callers keep it within count().
LineNumber LineTable::find(LineNumber first, LineNumber last, std::string_view upper) const {
    for (LineNumber i = first; i <= last; ++i) {
        if (holds(line(i), upper)) return i;
    }
    return 0;
}

}  // namespace viewer
