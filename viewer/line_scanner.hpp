#pragma once
// Finds a text's lines as it is read: where each starts, where Ctrl-Z ends
// the text, whether any holds a tab, and whether the whole text is UTF-8.
// Looks at single bytes only where a control code up to Ctrl-Z (line ends,
// tabs) or, while the text may still be UTF-8, a byte of 80h or more lies.
#include <cstdint>
#include <span>

#include "viewer/cells.hpp"
#include "viewer/line_starts.hpp"

namespace viewer {

struct ScannedText {
    LineStarts starts;
    std::uint64_t end = 0;  // Ctrl-Z's offset, or the physical end
    Decoding decoding;      // utf8 only where the whole text is UTF-8 with a multi-byte sequence
    bool has_tab = false;
};

class LineScanner {
public:
    // With `decoding.utf8`, a UTF-8 text is to be decoded.
    explicit LineScanner(Decoding decoding);

    // Takes in the bytes that lie at `offset`, straight behind the last
    // ones; false once Ctrl-Z has ended the text.
    bool scan(std::uint64_t offset, std::span<const std::uint8_t> bytes);
    // The text ended at `offset` (unless Ctrl-Z ended it before).
    ScannedText finish(std::uint64_t offset);

private:
    // False at Ctrl-Z.
    bool take(std::uint8_t byte, std::uint64_t offset);
    // Within a line, where ordinary bytes change nothing.
    bool in_line() const { return !line_start_ && !after_cr_ && !utf8_.in_sequence(); }

    ScannedText text_;
    Utf8Check utf8_;
    bool check_utf8_;
    bool ended_ = false;
    bool line_start_ = true;  // the next byte starts a line, unless it is Ctrl-Z
    bool after_cr_ = false;   // a line feed next is skipped
};

}  // namespace viewer
