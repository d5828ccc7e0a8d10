#include "player/voc_io.hpp"

#include <algorithm>
#include <array>

namespace VOC_IO {
namespace {

using conditions::check_range;
using conditions::Frame;
using conditions::raise;
using VOC_DATA::BLOCK_KIND;
using VOC_DATA::MAX_DATA;
using VOC_DATA::PACK_KIND;
using VOC_DATA::VOICE_BLOCK;

// Header fields, by offset.
constexpr std::size_t FIRST_BLOCK_OFFSET = 20;
constexpr std::size_t VERSION = 22;
constexpr std::size_t CHECK_WORD = 24;
constexpr std::uint16_t CHECK_BIAS = 0x1234;

// Low byte first: bytes 34h, 12h give 1234h.
constexpr std::uint16_t word_at(const std::array<std::uint8_t, HEADER_SIZE>& h, std::size_t at) {
    return static_cast<std::uint16_t>(h[at] | (h[at + 1] << 8));
}

// Fields of a block header: each is one read, and a short read means the
// file ended inside the field.
std::int32_t THIS_LENGTH(const VOC_FILE& FILE, Here call = Here::current()) {
    const Frame frame{"VOC_IO.READ.THIS_LENGTH", call};
    std::array<std::uint8_t, 3> b{};
    if (DOS_IO::READ(FILE.DOS_FILE, b.data(), 3) < 3) raise(STATUS_ERROR);
    // Low byte first, at most 16777215, so the sum cannot overflow: bytes 02h, 01h, 00h give 258.
    return b[0] | (b[1] << 8) | (b[2] << 16);
}

// The result, 0 to 65535, is widened to 32 bits so that callers can range-check and scale it
// without wrapping.
std::int32_t THIS_2(const VOC_FILE& FILE, Here call = Here::current()) {
    const Frame frame{"VOC_IO.READ.THIS_2", call};
    std::array<std::uint8_t, 2> b{};
    if (DOS_IO::READ(FILE.DOS_FILE, b.data(), 2) < 2) raise(STATUS_ERROR);
    return b[0] | (b[1] << 8);
}

std::int16_t THIS_RATE(const VOC_FILE& FILE, Here call = Here::current()) {
    const Frame frame{"VOC_IO.READ.THIS_RATE", call};
    std::uint8_t tc = 0;
    if (DOS_IO::READ(FILE.DOS_FILE, &tc, 1) < 1) raise(STATUS_ERROR);
    const std::int32_t rate = VOC_DATA::rate_of_time_constant(tc);
    return static_cast<std::int16_t>(check_range<std::int32_t>(rate, 0, VOC_DATA::MAX_RATE));
}

PACK_KIND THIS_PACK(const VOC_FILE& FILE, Here call = Here::current()) {
    const Frame frame{"VOC_IO.READ.THIS_PACK", call};
    std::uint8_t pack = 0;
    if (DOS_IO::READ(FILE.DOS_FILE, &pack, 1) < 1) raise(STATUS_ERROR);
    // Checked as a number before the cast, so that no PACK_KIND outside the four named values gets
    // out.
    return static_cast<PACK_KIND>(check_range<int>(pack, 0, VOC_DATA::LAST_PACK));
}

// The next chunk of the sound block in progress.
void GET_SOUND(VOC_FILE& FILE, VOICE_BLOCK& BLOCK, Here call = Here::current()) {
    const Frame frame{"VOC_IO.READ.GET_SOUND", call};
    // A block of 45000 sample bytes arrives as chunks of 20000, 20000 and 5000. The limit also
    // keeps the chunk within 16 bits.
    const auto chunk = static_cast<std::int16_t>(std::min<std::int32_t>(FILE.PENDING.REMAINING, MAX_DATA));
    BLOCK.KIND = BLOCK_KIND::VOICE_DATA;
    BLOCK.LENGTH = chunk;
    BLOCK.RATE = FILE.PENDING.RATE;
    BLOCK.PACK = FILE.PENDING.PACK;
    const auto count = static_cast<DOS_IO::BYTE_COUNT>(chunk);
    // fill_from hands back the number of bytes read, so the rest of DATA is zeroed even when a
    // short read then raises. REMAINING is lowered only after a full chunk.
    if (VOC_DATA::fill_from(BLOCK.DATA,  // zeros after what the read gives
                            DOS_IO::READ(FILE.DOS_FILE, BLOCK.DATA.data(), count), 0) < count) raise(DATA_ERROR);
    FILE.PENDING.REMAINING -= chunk;
}

// Leaves the other fields as they stood; callers set the one their kind carries afterwards.
void deliver_plain(VOICE_BLOCK& BLOCK, BLOCK_KIND kind) {
    BLOCK.KIND = kind;
    BLOCK.LENGTH = 0;
}

}  // namespace

void initialise(Here call) { const Frame frame{"VOC_IO", call}; }

void OPEN(VOC_FILE& FILE, std::string_view NAME, Here call) {
    const Frame frame{"VOC_IO.OPEN", call};
    conditions::handle([&] { DOS_IO::OPEN(FILE.DOS_FILE, NAME); },
                       [](const conditions::Raised& r) {
                           // Only a bad name becomes this package's own condition; the others
                           // travel on unchanged.
                           if (r.is(DOS_IO::NAME_ERROR)) raise(NAME_ERROR);
                           conditions::raise_again(r);
                       });
    FILE.READING = true;
    std::array<std::uint8_t, HEADER_SIZE> header{};
    if (DOS_IO::READ(FILE.DOS_FILE, header.data(), HEADER_SIZE) < HEADER_SIZE) {
        DOS_IO::CLOSE(FILE.DOS_FILE);
        raise(DATA_ERROR);
    }
    const std::uint16_t version = word_at(header, VERSION);
    // The cast drops the bits above 16 that the complement and the sum produce. Version 010Ah
    // needs the check word 1129h.
    if (word_at(header, CHECK_WORD) != static_cast<std::uint16_t>(~version + CHECK_BIAS)) raise(DATA_ERROR);
    const std::int32_t first_block = word_at(header, FIRST_BLOCK_OFFSET);
    if (first_block != HEADER_SIZE) {
        // Skipping only goes forwards: an offset inside the header makes the distance negative and
        // fails the check.
        const std::int32_t distance = check_range<std::int32_t>(first_block - HEADER_SIZE, 0, 65535);
        DOS_IO::SKIP(FILE.DOS_FILE, static_cast<DOS_IO::BYTE_COUNT>(distance));
    }
    FILE.PENDING = PENDING_SOUND{};
}

void READ(VOC_FILE& FILE, VOICE_BLOCK& BLOCK, Here call) {
    const Frame frame{"VOC_IO.READ", call};
    if (!FILE.READING) raise(STATUS_ERROR);
    // Tested before IS_OPEN, so reads after the terminator keep giving TERMINATOR without touching
    // the DOS handle.
    if (FILE.AT_END) {
        deliver_plain(BLOCK, BLOCK_KIND::TERMINATOR);
        return;
    }
    if (!DOS_IO::IS_OPEN(FILE.DOS_FILE)) raise(STATUS_ERROR);
    // The file position is still inside the sample bytes here; reading a block type now would take
    // a sample for one.
    if (FILE.PENDING.ACTIVE && FILE.PENDING.REMAINING > 0) {
        GET_SOUND(FILE, BLOCK);
        return;
    }
    std::uint8_t type = 0;
    // A file that ends without a terminator block is a data error, not a normal end.
    if (DOS_IO::READ(FILE.DOS_FILE, &type, 1) < 1) raise(DATA_ERROR);
    const auto kind = static_cast<BLOCK_KIND>(check_range<int>(type, 0, VOC_DATA::LAST_BLOCK_TYPE));
    switch (kind) {
        case BLOCK_KIND::TERMINATOR:
            FILE.AT_END = true;
            deliver_plain(BLOCK, BLOCK_KIND::TERMINATOR);
            break;
        case BLOCK_KIND::VOICE_DATA: {
            // The length counts the rate and pack bytes, hence the minimum of 2 and the
            // subtraction below. A length of 2 gives a record with no samples.
            const std::int32_t length = check_range<std::int32_t>(THIS_LENGTH(FILE), 2, MAX_BLOCK_LENGTH);
            const std::int16_t rate = THIS_RATE(FILE);
            const PACK_KIND pack = THIS_PACK(FILE);
            FILE.PENDING = PENDING_SOUND{true, rate, pack, length - 2};
            GET_SOUND(FILE, BLOCK);
            break;
        }
        case BLOCK_KIND::VOICE_CONTINUATION:
            // ACTIVE stays set when a sound block is used up, so a continuation can take over its
            // rate and packing, even with other blocks in between.
            if (!FILE.PENDING.ACTIVE) raise(DATA_ERROR);
            FILE.PENDING.REMAINING = THIS_LENGTH(FILE);
            GET_SOUND(FILE, BLOCK);
            break;
        case BLOCK_KIND::SILENCE: {
            if (THIS_LENGTH(FILE) != 3) raise(DATA_ERROR);
            const std::int32_t samples_less_one = THIS_2(FILE);
            const std::int32_t rate = THIS_RATE(FILE);
            deliver_plain(BLOCK, BLOCK_KIND::SILENCE);
            // Adds the missing sample and scales to 1/4096 s: 7999 at rate 8000 gives 4096, one
            // second. The largest dividend is 65536 x 4096 = 268435456, which fits 32 bits.
            BLOCK.DURATION = (samples_less_one * 4096 + 4096) / rate;
            break;
        }
        case BLOCK_KIND::MARKER: {
            if (THIS_LENGTH(FILE) != 2) raise(DATA_ERROR);
            const std::int32_t mark = check_range<std::int32_t>(THIS_2(FILE), 1, 65534);
            deliver_plain(BLOCK, BLOCK_KIND::MARKER);
            BLOCK.MARK = mark;
            break;
        }
        case BLOCK_KIND::TEXT: {
            // The length includes the closing zero byte: 6 means five characters. A length of 0
            // becomes -1 and fails the check.
            const std::int32_t length = check_range<std::int32_t>(THIS_LENGTH(FILE) - 1, 0, MAX_DATA);
            BLOCK.KIND = BLOCK_KIND::TEXT;
            BLOCK.LENGTH = static_cast<std::int16_t>(length);
            const auto count = static_cast<DOS_IO::BYTE_COUNT>(length);
            if (VOC_DATA::fill_from(BLOCK.CHARS,  // spaces after what the read gives
                                    DOS_IO::READ(FILE.DOS_FILE, BLOCK.CHARS.data(), count), ' ') < count) raise(DATA_ERROR);
            std::uint8_t nul = 0xFF;
            // Read apart from the text, so that the zero byte is verified but never lands in
            // CHARS.
            if (DOS_IO::READ(FILE.DOS_FILE, &nul, 1) < 1 || nul != 0) raise(DATA_ERROR);
            break;
        }
        case BLOCK_KIND::START_REPEAT: {
            if (THIS_LENGTH(FILE) != 2) raise(DATA_ERROR);
            const std::int32_t count = check_range<std::int32_t>(THIS_2(FILE), 1, 65535);
            deliver_plain(BLOCK, BLOCK_KIND::START_REPEAT);
            BLOCK.COUNT = count;
            break;
        }
        case BLOCK_KIND::END_REPEAT:
            if (THIS_LENGTH(FILE) != 0) raise(DATA_ERROR);
            deliver_plain(BLOCK, BLOCK_KIND::END_REPEAT);
            break;
    }
}

// Conditions from DOS_IO pass through here untranslated, unlike a bad name in OPEN.
void CLOSE(VOC_FILE& FILE, Here call) {
    const Frame frame{"VOC_IO.CLOSE", call};
    if (!FILE.READING) {
        // A file open for writing gets its terminator first; this system never writes one.
        const std::uint8_t terminator = 0;
        if (DOS_IO::WRITE(FILE.DOS_FILE, &terminator, 1) < 1) raise(DISK_FULL);
    }
    DOS_IO::CLOSE(FILE.DOS_FILE);
}

}  // namespace VOC_IO
