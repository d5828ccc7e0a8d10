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
