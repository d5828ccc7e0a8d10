#include "viewer/line_scanner.hpp"

#include <bit>
#include <cstring>
#include <utility>

namespace viewer {
namespace {

constexpr std::uint64_t ONES = 0x0101010101010101;
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080;
constexpr std::uint64_t LOW_SEVEN_BITS = 0x7F7F7F7F7F7F7F7F;

// The top bit of each byte of `word` that is below `limit` (at most 80h):
// for a byte under 80h, adding 80h - limit carries into its top bit unless
// it is below the limit; bytes of 80h and more are left out by ~word.
constexpr std::uint64_t bytes_below(std::uint64_t word, std::uint8_t limit) {
    return ~((word & LOW_SEVEN_BITS) + ONES * (0x80 - limit)) & ~word & HIGH_BITS;
}

constexpr int BLOCK = 64;

// One bit for each of the 64 bytes from `p` that is below `limit` or, with
// `high_bits`, 80h or more; bit 0 for the byte at `p`. The top bits of a
// word's marked bytes are gathered into its byte of the result by one
// multiplication. The first byte in memory is a word's lowest (a
// little-endian machine).
inline std::uint64_t word_marks(const std::uint8_t* p, std::uint8_t limit, std::uint64_t high_bits) {
    std::uint64_t word = 0;
    std::memcpy(&word, p, 8);
    const std::uint64_t top = bytes_below(word, limit) | (word & high_bits);
    return ((top >> 7) * 0x0102040810204080) >> 56;
}

template <std::size_t... W>
std::uint64_t marks_of(const std::uint8_t* p, std::uint8_t limit, std::uint64_t high_bits, std::index_sequence<W...>) {
    return ((word_marks(p + 8 * W, limit, high_bits) << (8 * W)) | ...);
}

inline std::uint64_t marks_of(const std::uint8_t* p, std::uint8_t limit, std::uint64_t high_bits) {
    return marks_of(p, limit, high_bits, std::make_index_sequence<8>{});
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
    const std::uint8_t* const begin = bytes.data();
    const std::uint8_t* const end = begin + bytes.size();
    const std::uint8_t* p = begin;
    while (p < end) {
        // In the middle of a line, ordinary bytes change nothing: only the
        // marked bytes of each block of 64 are looked at, and the usual line
        // ends (CR LF, or LF where it ends a line) go straight on to the
        // next line's start. Two bytes beyond the block must be in sight.
        if (in_line() && end - p >= BLOCK + 2) {
            const std::uint8_t* next = p + BLOCK;
            std::uint64_t marks = marks_of(p, CTRL_Z + 1, check_utf8_ ? HIGH_BITS : 0);
            while (marks != 0) {
                const int i = std::countr_zero(marks);
                marks &= marks - 1;
                const std::uint8_t* const q = p + i;
                const std::uint64_t at = offset + static_cast<std::uint64_t>(q - begin);
                if (q[0] == CR && q[1] == LF && q[2] != CTRL_Z) {
                    text_.starts.push(at + 2);
                    if (i == BLOCK - 1) {
                        next = q + 2;
                        break;
                    }
                    marks &= ~(std::uint64_t{1} << (i + 1));  // the line feed
                } else if (q[0] == LF && text_.decoding.line_feed_ends_line && q[1] != CTRL_Z) {
                    text_.starts.push(at + 1);
                } else {
                    if (!take(q[0], at)) return false;
                    // A line start or a UTF-8 sequence to follow byte by byte.
                    if (!in_line()) {
                        next = q + 1;
                        break;
                    }
                }
            }
            p = next;
            continue;
        }
        if (!take(*p, offset + static_cast<std::uint64_t>(p - begin))) return false;
        ++p;
    }
    return true;
}

ScannedText LineScanner::finish(std::uint64_t offset) {
    if (!ended_) text_.end = offset;
    text_.decoding.utf8 = check_utf8_ && utf8_.valid() && utf8_.multibyte();
    return std::move(text_);
}

}  // namespace viewer
