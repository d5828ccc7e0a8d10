#include "viewer/line_scanner.hpp"

#include <cstring>

namespace viewer {
namespace {

constexpr std::uint64_t ONES = 0x0101010101010101;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;

// Whether any byte of `word` is below `limit` (at most 80h): exact for the
// word as a whole, though not for each byte.
constexpr bool has_byte_below(std::uint64_t word, std::uint8_t limit) {
    return ((word - ONES * limit) & ~word & HIGH_BITS) != 0;
}

}  // namespace

LineScanner::LineScanner(Decoding decoding) : check_utf8_(decoding.utf8) {
    text_.decoding = {decoding.line_feed_ends_line, false};
}

bool LineScanner::take(std::uint8_t byte, std::uint64_t offset) {
    if (after_cr_) {
        after_cr_ = false;
        if (byte == LF) return true;
    }
    if (byte == CTRL_Z) {
        text_.end = offset;
        ended_ = true;
        return false;
    }
    if (line_start_) {
        text_.starts.push(offset);
        line_start_ = false;
    }
    if (byte == CR) {
        line_start_ = true;
        after_cr_ = true;
    } else if (byte == LF && text_.decoding.line_feed_ends_line) {
        line_start_ = true;
    } else if (byte == TAB) {
        text_.has_tab = true;
    }
    if (check_utf8_) {
        utf8_.add(byte);
        check_utf8_ = !utf8_.broken();
    }
    return true;
}

bool LineScanner::scan(std::uint64_t offset, std::span<const std::uint8_t> bytes) {
    if (ended_) return false;
    const std::uint8_t* p = bytes.data();
    const std::uint8_t* const end = p + bytes.size();
    while (p < end) {
        // Words of ordinary bytes in the middle of a line change nothing.
        if (!line_start_ && !after_cr_ && !utf8_.in_sequence()) {
            const std::uint64_t high_bits = check_utf8_ ? HIGH_BITS : 0;
            for (; end - p >= 8; p += 8) {
                std::uint64_t word = 0;
                std::memcpy(&word, p, 8);
                if (has_byte_below(word, CTRL_Z + 1) || (word & high_bits) != 0) break;
            }
        }
        const std::uint8_t* const stop = end - p >= 8 ? p + 8 : end;
        for (; p < stop; ++p) {
            if (!take(*p, offset + static_cast<std::uint64_t>(p - bytes.data()))) return false;
        }
    }
    return true;
}

ScannedText LineScanner::finish(std::uint64_t offset) {
    if (!ended_) text_.end = offset;
    text_.decoding.utf8 = check_utf8_ && utf8_.valid() && utf8_.multibyte();
    return std::move(text_);
}

}  // namespace viewer
