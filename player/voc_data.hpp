#pragma once
// VOC_DATA: the block kinds, the packing kinds and the record through which
// each block of a voice file reaches the player.
#include <algorithm>
#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>

namespace VOC_DATA {

// Values are the block type bytes of the file.
enum class BLOCK_KIND : std::uint8_t {
    TERMINATOR = 0,
    VOICE_DATA = 1,
    VOICE_CONTINUATION = 2,
    SILENCE = 3,
    MARKER = 4,
    TEXT = 5,
    START_REPEAT = 6,
    END_REPEAT = 7,
};
inline constexpr std::uint8_t LAST_BLOCK_TYPE = 7;

// Values are the pack bytes of a sound block.
enum class PACK_KIND : std::uint8_t { UNPACKED = 0, HALVED = 1, THIRDS = 2, QUARTERED = 3 };
inline constexpr std::uint8_t LAST_PACK = 3;

// The pack names as the main program writes them.
std::string_view name_of(PACK_KIND pack);

// Capacity of a block's sample or text area, and the largest chunk of
// sample bytes that one read delivers.
inline constexpr std::int16_t MAX_DATA = 20000;

// Samples per second: RATE's range.
inline constexpr std::int16_t MIN_RATE = 3906;
inline constexpr std::int16_t MAX_RATE = 32767;

// Samples per second of a time constant TC: 1000000 / (256 - TC), truncated.
constexpr std::int32_t rate_of_time_constant(std::uint8_t tc) { return 1000000 / (256 - tc); }

// One block or chunk, a variant record: fields that a kind does not carry
// keep their defaults, and the sample and text areas share one storage (a
// block is either), which keeps the record small enough for a DOS stack.
// A record declared without a value leaves that storage as it finds it:
// VOC_IO.READ fills it whole for the kinds that carry it, so clearing 20000
// bytes first would be work thrown away. (A record made with {} or () is
// all zeros.)
struct VOICE_BLOCK {
    BLOCK_KIND KIND = BLOCK_KIND::TERMINATOR;
    std::int16_t LENGTH = 0;      // bytes in DATA (VOICE_DATA) or characters in CHARS (TEXT)
    std::int16_t RATE = MIN_RATE; // VOICE_DATA
    PACK_KIND PACK = PACK_KIND::UNPACKED;
    std::int32_t DURATION = 0;    // SILENCE, in 1/4096 s
    std::int32_t MARK = 1;        // MARKER
    std::int32_t COUNT = 1;       // START_REPEAT
    union {
        std::array<std::uint8_t, MAX_DATA> DATA;  // VOICE_DATA: positions 1 .. LENGTH at indices 0 .. LENGTH - 1
        std::array<char, MAX_DATA> CHARS;           // TEXT
    };
};

// Positions N + 1 on of a record's area (DATA or CHARS) set to VALUE, what
// the record holds beyond a chunk or a text; gives N. The reader sets them
// once its read of N bytes is done, rather than the whole area before it.
template <class Area>
constexpr std::uint16_t fill_from(Area& area, std::uint16_t n, typename Area::value_type value) {
    std::fill(area.begin() + n, area.end(), value);
    return n;
}

void initialise(std::source_location call = std::source_location::current());

}  // namespace VOC_DATA
