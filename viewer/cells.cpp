/*
 * Turns text bytes into screen cells, one cell a character, with UTF-8 decoded on request.
 * Utf8Check is a small state machine fed byte by byte; character_at runs a fresh one over a single
 * sequence and looks its value up in code page 437. ShownCells does this for one line into a fixed
 * buffer, while decoded_cells checks a whole string first and then converts it.
 */
#include "viewer/cells.hpp"

#include <algorithm>

#include "platform/text_screen/code_page_437.hpp"

namespace viewer {
namespace {

constexpr char NO_CELL = '?';

struct Character {
    char cell;
    std::size_t length;
};

// The character whose sequence starts `bytes` (a byte of 80h or more); a
// malformed sequence shows its first byte as '?'.
Character character_at(std::span<const std::uint8_t> bytes) {
    Utf8Check check;
    std::size_t n = 0;
    do {
        check.add(bytes[n++]);
    } while (check.in_sequence() && !check.broken() && n < bytes.size());
    // Reached also when the bytes run out inside a sequence. Only one byte is consumed, so the
    // next is read afresh: E2 41 shows as '?' and 'A'.
    if (!check.valid()) return {NO_CELL, 1};
    const auto cell = text_screen::code_page_437_of(check.value());
    return {cell ? static_cast<char>(*cell) : NO_CELL, n};
}

}  // namespace

// broken_ is never cleared, so one bad byte keeps valid() false whatever follows. A plain ASCII
// byte leaves value_ as it was.
void Utf8Check::add(std::uint8_t byte) {
    if (needed_ == 0) {
        if (byte < 0x80) return;
        multibyte_ = true;
        // The ranges of the second byte rule out overlong forms, surrogates
        // and values beyond 10FFFFh.
        if (byte >= 0xC2 && byte <= 0xDF) {
            needed_ = 1;
            value_ = byte & 0x1F;
        } else if (byte >= 0xE0 && byte <= 0xEF) {
            needed_ = 2;
            value_ = byte & 0x0F;
            if (byte == 0xE0) low_ = 0xA0;
            if (byte == 0xED) high_ = 0x9F;
        } else if (byte >= 0xF0 && byte <= 0xF4) {
            needed_ = 3;
            value_ = byte & 0x07;
            if (byte == 0xF0) low_ = 0x90;
            if (byte == 0xF4) high_ = 0x8F;
        } else {
            broken_ = true;
        }
        return;
    }
    if (byte < low_ || byte > high_) {
        broken_ = true;
        needed_ = 0;
        return;
    }
    // Each continuation byte adds six bits: C3 A9 starts with 3 and gives 3 * 64 + 29h = E9h.
    value_ = (value_ << 6) | (byte & 0x3F);
    --needed_;
    // The narrowed range holds for the second byte only; later ones may be anything from 80h to
    // BFh.
    low_ = 0x80;
    high_ = 0xBF;
}

std::size_t ShownCells(std::span<const std::uint8_t> bytes, Decoding decoding, std::span<char, LINE_LENGTH> out) {
    std::size_t length = 0;
    std::size_t i = 0;
    while (length < out.size() && i < bytes.size()) {
        const std::uint8_t byte = bytes[i];
        if (byte == CR || (byte == LF && decoding.line_feed_ends_line)) break;
        if (byte == TAB) {
            // From length 10 the stop is 10 + 8 - 2 = 16; at a stop already, a tab adds a full 8.
            const std::size_t stop = std::min(length + TAB_WIDTH - length % TAB_WIDTH, out.size());
            std::fill(out.begin() + static_cast<std::ptrdiff_t>(length), out.begin() + static_cast<std::ptrdiff_t>(stop), ' ');
            length = stop;
            ++i;
        } else if (byte < 0x80 || !decoding.utf8) {
            out[length++] = static_cast<char>(byte);
            ++i;
        } else {
            const Character c = character_at(bytes.subspan(i));
            out[length++] = c.cell;
            i += c.length;
        }
    }
    return length;
}

std::string decoded_cells(std::string_view text) {
    const std::span<const std::uint8_t> bytes(reinterpret_cast<const std::uint8_t*>(text.data()), text.size());
    Utf8Check check;
    for (const std::uint8_t byte : bytes) check.add(byte);
    // Past this check every sequence is complete, so a '?' made below means only that code page
    // 437 lacks the character.
    if (!check.valid() || !check.multibyte()) return std::string(text);
    std::string cells;
    for (std::size_t i = 0; i < bytes.size();) {
        if (bytes[i] < 0x80) {
            cells.push_back(static_cast<char>(bytes[i++]));
        } else {
            const Character c = character_at(bytes.subspan(i));
            cells.push_back(c.cell);
            i += c.length;
        }
    }
    return cells;
}

}  // namespace viewer
