#pragma once
// VOC_IO: reads a voice file block by block, delivering long sound blocks
// as chunks of at most MAX_DATA bytes. Every field is one DOS_IO.READ; the
// reader keeps no buffer of its own.
#include <cstdint>
#include <source_location>
#include <string_view>

#include "player/conditions.hpp"
#include "player/dos_io.hpp"
#include "player/voc_data.hpp"

namespace VOC_IO {

using conditions::Condition;
using conditions::Family;

inline constexpr Condition DATA_ERROR{"VOC_IO.DATA_ERROR", Family::declared};
inline constexpr Condition STATUS_ERROR{"VOC_IO.STATUS_ERROR", Family::declared};
inline constexpr Condition NAME_ERROR{"VOC_IO.NAME_ERROR", Family::declared};
inline constexpr Condition DISK_FULL{"VOC_IO.DISK_FULL", Family::declared};

inline constexpr DOS_IO::BYTE_COUNT HEADER_SIZE = 26;
inline constexpr std::int32_t MAX_BLOCK_LENGTH = 16777215;

struct PENDING_SOUND {
    bool ACTIVE = false;
    std::int16_t RATE = VOC_DATA::MIN_RATE;
    VOC_DATA::PACK_KIND PACK = VOC_DATA::PACK_KIND::UNPACKED;
    std::int32_t REMAINING = 0;
};

struct VOC_FILE {
    DOS_IO::FILE_TYPE DOS_FILE;
    bool READING = true;
    bool AT_END = false;
    PENDING_SOUND PENDING;
};

using Here = std::source_location;

void OPEN(VOC_FILE& FILE, std::string_view NAME, Here call = Here::current());
void READ(VOC_FILE& FILE, VOC_DATA::VOICE_BLOCK& BLOCK, Here call = Here::current());
void CLOSE(VOC_FILE& FILE, Here call = Here::current());

void initialise(Here call = Here::current());

}  // namespace VOC_IO
