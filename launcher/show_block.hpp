#pragma once
// The show block: the title picture, the message and the two credit lines
// that a launcher puts on, kept as one run of bytes in the program's
// constant data, so that the show maker can write a copy of a built
// program with another show in it (found by its mark, checked by its
// length and checksum). Every home reads its show from this block.
//
//   offset  size  what
//        0    16  the mark, show_block_mark()
//       16     2  the block's length, SHOW_BLOCK_SIZE (low byte first)
//       18     2  the layout's version, SHOW_BLOCK_VERSION (low byte first)
//       20     4  the checksum of bytes 24 to the end (FNV-1a, low byte first)
//       24  4000  the title picture: 80 x 25 cells of character and attribute
//     4024     1  the message's length, 0 to 80
//     4025    80  the message, code page 437, the rest blanks
//     4105    81  the first credit line, as the message
//     4186    81  the second credit line, as the message
//     4267        the end
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

namespace launcher {

inline constexpr std::size_t SHOW_TEXT_LIMIT = 80;  // a text is at most one row
inline constexpr std::size_t SHOW_TITLE_SIZE = 4000;
inline constexpr std::size_t SHOW_TEXT_FIELD = 1 + SHOW_TEXT_LIMIT;
inline constexpr std::size_t SHOW_CREDIT_COUNT = 2;

inline constexpr std::size_t SHOW_BLOCK_MARK_SIZE = 16;
inline constexpr std::size_t SHOW_BLOCK_LENGTH_AT = 16;
inline constexpr std::size_t SHOW_BLOCK_VERSION_AT = 18;
inline constexpr std::size_t SHOW_BLOCK_CHECKSUM_AT = 20;
inline constexpr std::size_t SHOW_BLOCK_TITLE_AT = 24;
inline constexpr std::size_t SHOW_BLOCK_MESSAGE_AT = SHOW_BLOCK_TITLE_AT + SHOW_TITLE_SIZE;
inline constexpr std::size_t SHOW_BLOCK_CREDIT_AT = SHOW_BLOCK_MESSAGE_AT + SHOW_TEXT_FIELD;
inline constexpr std::size_t SHOW_BLOCK_SIZE = SHOW_BLOCK_CREDIT_AT + SHOW_CREDIT_COUNT * SHOW_TEXT_FIELD;
inline constexpr std::uint16_t SHOW_BLOCK_VERSION = 1;

using ShowBlockBytes = std::array<std::uint8_t, SHOW_BLOCK_SIZE>;
using ShowTitle = std::span<const std::uint8_t, SHOW_TITLE_SIZE>;

// The mark opens the block; a program holds it once, in the block. The
// launcher never keeps a copy of it (that would be a second one): it checks
// the mark by its fingerprint. A function, not a constant, so that no
// debugging information holds the mark as a constant's value either.
constexpr std::array<std::uint8_t, SHOW_BLOCK_MARK_SIZE> show_block_mark() {
    return {{0xDB, 0xB2, 0xB1, 0xB0, 'K', 'O', 'B', 'A', 'L', 'T', ' ', 'S', 'H', 'O', 'W', 0x1A}};
}

// FNV-1a, 32 bits, over the bytes.
constexpr std::uint32_t show_block_checksum(std::span<const std::uint8_t> bytes) {
    std::uint32_t hash = 0x811C9DC5u;
    for (const std::uint8_t b : bytes) hash = (hash ^ b) * 0x01000193u;
    return hash;
}

inline constexpr std::uint32_t SHOW_BLOCK_MARK_FINGERPRINT = show_block_checksum(show_block_mark());

// What a show puts on: views into a checked block.
struct ShowTexts {
    ShowTitle title;
    std::string_view message;
    std::array<std::string_view, SHOW_CREDIT_COUNT> credits;
};

enum class ShowBlockFault { none, mark, length, version, checksum, text_length };

// A launcher whose block is damaged stops before the show with exit code
// SHOW_BLOCK_DAMAGED_EXIT and the line "kobalt: " SHOW_BLOCK_DAMAGED ": "
// and the fault's text.
inline constexpr std::string_view SHOW_BLOCK_DAMAGED = "the show block of this program is damaged";
inline constexpr int SHOW_BLOCK_DAMAGED_EXIT = 1;

// What is wrong, for that line.
constexpr std::string_view show_block_fault_text(ShowBlockFault fault) {
    switch (fault) {
        case ShowBlockFault::none: return "it is sound";
        case ShowBlockFault::mark: return "its mark is wrong";
        case ShowBlockFault::length: return "its length is wrong";
        case ShowBlockFault::version: return "its layout's version is not this program's";
        case ShowBlockFault::checksum: return "its checksum is wrong";
        case ShowBlockFault::text_length: return "a text is longer than 80 characters";
    }
    return "it is unknown";
}

// The rest of a text's field. Not zero: the web build's linker leaves runs
// of zeros out of the module's file (memory starts zeroed), which would cut
// the block apart there.
inline constexpr std::uint8_t SHOW_TEXT_PAD = ' ';

constexpr void put_show_text(ShowBlockBytes& block, std::size_t at, std::string_view text) {
    const std::size_t length = text.size() < SHOW_TEXT_LIMIT ? text.size() : SHOW_TEXT_LIMIT;
    block[at] = static_cast<std::uint8_t>(length);
    for (std::size_t i = 0; i < SHOW_TEXT_LIMIT; ++i) block[at + 1 + i] = SHOW_TEXT_PAD;
    for (std::size_t i = 0; i < length; ++i) block[at + 1 + i] = static_cast<std::uint8_t>(text[i]);
}

constexpr void put_show_word(ShowBlockBytes& block, std::size_t at, std::uint32_t value, std::size_t size) {
    for (std::size_t i = 0; i < size; ++i) block[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// A sound block of the show. Texts are code page 437 bytes; one longer than
// 80 is cut there (the show maker refuses such a text before it comes here).
constexpr ShowBlockBytes make_show_block(ShowTitle title, std::string_view message,
                                         std::array<std::string_view, SHOW_CREDIT_COUNT> credits) {
    ShowBlockBytes block{};
    const auto mark = show_block_mark();
    for (std::size_t i = 0; i < SHOW_BLOCK_MARK_SIZE; ++i) block[i] = mark[i];
    put_show_word(block, SHOW_BLOCK_LENGTH_AT, SHOW_BLOCK_SIZE, 2);
    put_show_word(block, SHOW_BLOCK_VERSION_AT, SHOW_BLOCK_VERSION, 2);
    for (std::size_t i = 0; i < SHOW_TITLE_SIZE; ++i) block[SHOW_BLOCK_TITLE_AT + i] = title[i];
    put_show_text(block, SHOW_BLOCK_MESSAGE_AT, message);
    for (std::size_t c = 0; c < SHOW_CREDIT_COUNT; ++c) put_show_text(block, SHOW_BLOCK_CREDIT_AT + c * SHOW_TEXT_FIELD, credits[c]);
    const std::span<const std::uint8_t> payload(block.data() + SHOW_BLOCK_TITLE_AT, SHOW_BLOCK_SIZE - SHOW_BLOCK_TITLE_AT);
    put_show_word(block, SHOW_BLOCK_CHECKSUM_AT, show_block_checksum(payload), 4);
    return block;
}

// The fault of a block's bytes, checked in this order: mark, length,
// version, checksum, the texts' lengths.
ShowBlockFault check_show_block(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block);

// The texts of a block that check_show_block found sound (of any other, each
// text cut to 80).
ShowTexts show_texts_of(std::span<const std::uint8_t, SHOW_BLOCK_SIZE> block);

// This program's own block (the built-in show until the maker replaced it).
std::span<const std::uint8_t, SHOW_BLOCK_SIZE> program_show_block();

// This program's show and the fault of its block: the texts are its show
// only when the fault is none.
struct ProgramShow {
    ShowBlockFault fault = ShowBlockFault::none;
    ShowTexts texts;
};
ProgramShow read_program_show();

// Writes the line of a damaged block to standard output and gives the exit
// code for main to return.
int stop_on_damaged_block(ShowBlockFault fault);

}  // namespace launcher
