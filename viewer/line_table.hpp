#pragma once
// The text's lines as the viewer reads them: how many, and each one as the
// cells that show it. The loaded text on the host and the DOS build's text in
// memory beyond the program each implement this; display and search see
// nothing else of them.
#include <cstdint>
#include <string_view>

namespace viewer {

using LineNumber = std::int64_t;  // from 1

class LineTable {
public:
    virtual ~LineTable() = default;

    virtual LineNumber count() const = 0;
    // Line `number` (1 to count()): at most 80 cells, tabs expanded, valid
    // until the next call on this table.
    virtual std::string_view line(LineNumber number) const = 0;
    // The first line from `first` to `last` that holds `upper` (given in
    // capitals) without regard to the case of a to z; 0 when none does.
    // This one reads line by line; a table may do it faster.
    virtual LineNumber find(LineNumber first, LineNumber last, std::string_view upper) const;
};

// Whether `line` holds `upper` (in capitals) without regard to the case of
// a to z in the line; compared in place.
bool holds(std::string_view line, std::string_view upper);

}  // namespace viewer
