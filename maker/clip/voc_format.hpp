// The voice file's layout, once for every writer and reader outside the
// player: the 26-byte header, a block's type byte and 24-bit length, the
// time constant of a rate. Multi-byte numbers are little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <vector>

#include "player/voc_data.hpp"
#include "player/voc_io.hpp"

namespace maker::clip::voc {

inline constexpr std::string_view SIGNATURE = "Creative Voice File\x1a";
inline constexpr std::size_t HEADER_SIZE = VOC_IO::HEADER_SIZE;
inline constexpr std::uint16_t VERSION = 0x010A;
// The largest body a block's 24-bit length field holds.
inline constexpr std::uint32_t MAX_BLOCK_LENGTH = VOC_IO::MAX_BLOCK_LENGTH;
// The longest text the player takes (its text area; the length field holds one more, the NUL).
inline constexpr std::size_t MAX_TEXT = VOC_DATA::MAX_DATA;

// The block type bytes: the player's kinds, and two of a later format's
// that sound files made elsewhere hold.
constexpr std::uint8_t type_of(VOC_DATA::BLOCK_KIND kind) { return static_cast<std::uint8_t>(kind); }
inline constexpr std::uint8_t TERMINATOR = type_of(VOC_DATA::BLOCK_KIND::TERMINATOR);
inline constexpr std::uint8_t SOUND = type_of(VOC_DATA::BLOCK_KIND::VOICE_DATA);
inline constexpr std::uint8_t CONTINUATION = type_of(VOC_DATA::BLOCK_KIND::VOICE_CONTINUATION);
inline constexpr std::uint8_t SILENCE = type_of(VOC_DATA::BLOCK_KIND::SILENCE);
inline constexpr std::uint8_t TEXT = type_of(VOC_DATA::BLOCK_KIND::TEXT);
inline constexpr std::uint8_t EXTENDED = 8;     // the stereo or wide rate of the next sound block
inline constexpr std::uint8_t TYPED_SOUND = 9;  // a sound block with its rate, depth, channels and codec

// The header's check word: the version's one's complement plus 1234h.
constexpr std::uint16_t check_word_for(std::uint16_t version) { return static_cast<std::uint16_t>(~version + 0x1234); }

using VOC_DATA::rate_of_time_constant;

// Appends numbers and the parts of the layout to a file being made.
void put_word(std::vector<std::uint8_t>& out, std::uint16_t word);
void put_length(std::vector<std::uint8_t>& out, std::uint32_t length);
// The header with the given fields (a standard one: offset 26, VERSION, its check word).
void put_header(std::vector<std::uint8_t>& out, std::uint16_t first_block_offset = HEADER_SIZE,
                std::uint16_t version = VERSION, std::uint16_t check_word = check_word_for(VERSION));
void put_block_start(std::vector<std::uint8_t>& out, std::uint8_t type, std::uint32_t length);

// Whether bytes begin as a voice file does (its signature).
bool starts_voice_file(std::span<const std::uint8_t> head);

}  // namespace maker::clip::voc
