#include "viewer/indexed_lines.hpp"

#include <algorithm>

#include "viewer/capitals.hpp"

namespace viewer {
namespace {

constexpr std::size_t NONE = static_cast<std::size_t>(-1);
// Positions looked at together: few enough to stay in registers, many
// enough for the compiler to compare them side by side.
constexpr std::size_t RUN = 32;

constexpr std::uint8_t folding_of(char c) { return (c >= 'A' && c <= 'Z') ? 0x20 : 0x00; }

// The first position from `at` on where the bytes hold `upper` without
// regard to the case of a to z, or NONE. A first pass looks only at the
// first two characters: with the 20h bit set on both sides a capital and
// its small letter are the same, and nothing else is.
std::size_t find_among(std::span<const std::uint8_t> bytes, std::size_t at, std::string_view upper) {
    const std::size_t m = upper.size();
    if (bytes.size() < m) return NONE;
    const std::size_t last_start = bytes.size() - m;
    const std::uint8_t f0 = folding_of(upper[0]);
    const auto v0 = static_cast<std::uint8_t>(static_cast<std::uint8_t>(upper[0]) | f0);
    // A one-character text: the second comparison always holds.
    const std::uint8_t f1 = m > 1 ? folding_of(upper[1]) : 0xFF;
    const auto v1 = static_cast<std::uint8_t>(m > 1 ? static_cast<std::uint8_t>(upper[1]) | f1 : 0xFF);
    const std::uint8_t* const b = bytes.data();
    while (at <= last_start) {
        if (at + RUN + 1 <= bytes.size()) {
            unsigned any = 0;
            for (std::size_t k = 0; k < RUN; ++k) {
                any |= static_cast<unsigned>(((b[at + k] | f0) == v0) & ((b[at + k + 1] | f1) == v1));
            }
            if (any == 0) {
                at += RUN;
                continue;
            }
        }
        const std::size_t stop = std::min(at + RUN, last_start + 1);
        for (; at < stop; ++at) {
            std::size_t k = 0;
            while (k < m && capital_of(static_cast<char>(b[at + k])) == upper[k]) ++k;
            if (k == m) return at;
        }
    }
    return NONE;
}

}  // namespace

IndexedLines::IndexedLines(std::unique_ptr<TextBytes> bytes, ScannedText text)
    : bytes_(std::move(bytes)), text_(std::move(text)) {}

std::uint64_t IndexedLines::shown_end(LineNumber number) const {
    const std::uint64_t next = number < count() ? text_.starts[number + 1] : text_.end;
    return std::min(text_.starts[number] + SHOWN_BYTES, next);
}

std::string_view IndexedLines::line(LineNumber number) const {
    const std::uint64_t start = text_.starts[number];
    const auto wanted = static_cast<std::size_t>(shown_end(number) - start);
    const BytesRead read = bytes_->read_at(start, std::span(raw_).first(wanted));
    const std::size_t n = ShownCells(std::span(raw_).first(read.count), text_.decoding, cells_);
    return {cells_.data(), n};
}

bool IndexedLines::found_among_bytes(std::string_view upper) const {
    // A tab shows as spaces that are not among the bytes.
    if (text_.has_tab && upper.find(' ') != std::string_view::npos) return false;
    // Decoded characters give cells that are not among the bytes.
    if (text_.decoding.utf8) {
        return std::all_of(upper.begin(), upper.end(), [](char c) { return c >= 0x20 && c < 0x7F && c != '?'; });
    }
    return true;
}

LineNumber IndexedLines::find(LineNumber first, LineNumber last, std::string_view upper) const {
    last = std::min(last, count());
    if (first > last) return 0;
    if (upper.empty()) return first;
    if (!block_) block_ = std::make_unique_for_overwrite<std::uint8_t[]>(SEARCH_BLOCK);
    const bool among_bytes = found_among_bytes(upper);
    LineNumber i = first;
    while (i <= last) {
        const std::uint64_t from = text_.starts[i];
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(SEARCH_BLOCK, text_.end - from));
        const BytesRead read = bytes_->read_at(from, {block_.get(), wanted});
        // The rest of the text is gone (or cannot be read): empty lines.
        if (read.count == 0) return 0;
        const std::uint64_t have = from + read.count;
        // A short block holds all that is left of the text.
        const bool all_there = read.count < wanted || have == text_.end;
        // Lines i to j show nothing beyond the block.
        LineNumber j = i;
        for (LineNumber low = i, high = last; low <= high;) {
            const LineNumber middle = low + (high - low) / 2;
            if (all_there ? text_.starts[middle] < have : shown_end(middle) <= have) {
                j = middle;
                low = middle + 1;
            } else {
                high = middle - 1;
            }
        }
        const std::span<const std::uint8_t> block(block_.get(), read.count);
        const auto cells_of = [&](LineNumber n) {
            const auto start = static_cast<std::size_t>(text_.starts[n] - from);
            const auto end = static_cast<std::size_t>(std::min(shown_end(n), have) - from);
            const std::size_t length = ShownCells(block.subspan(start, end - start), text_.decoding, cells_);
            return std::string_view(cells_.data(), length);
        };
        if (among_bytes) {
            const std::span<const std::uint8_t> region = block.first(static_cast<std::size_t>(std::min(shown_end(j), have) - from));
            std::size_t at = 0;
            LineNumber n = i;
            while ((at = find_among(region, at, upper)) != NONE) {
                n = text_.starts.line_at(from + at, n, j);
                if (holds(cells_of(n), upper)) return n;
                if (n == j) break;
                ++n;
                at = static_cast<std::size_t>(text_.starts[n] - from);
            }
        } else {
            for (LineNumber n = i; n <= j; ++n) {
                if (holds(cells_of(n), upper)) return n;
            }
        }
        if (all_there) return 0;
        i = j + 1;
    }
    return 0;
}

}  // namespace viewer
