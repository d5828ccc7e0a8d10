#pragma once
// DOS_IO: unbuffered binary file access on DOS handles, with the DOS error
// codes turned into five named conditions.
#include <cstdint>
#include <source_location>
#include <string_view>

#include "player/conditions.hpp"

namespace DOS_IO {

using conditions::Condition;
using conditions::Family;

inline constexpr Condition STATUS_ERROR{"DOS_IO.STATUS_ERROR", Family::declared};
inline constexpr Condition USE_ERROR{"DOS_IO.USE_ERROR", Family::declared};
inline constexpr Condition NAME_ERROR{"DOS_IO.NAME_ERROR", Family::declared};
inline constexpr Condition MODE_ERROR{"DOS_IO.MODE_ERROR", Family::declared};
inline constexpr Condition DOS_ERROR{"DOS_IO.DOS_ERROR", Family::declared};

using BYTE_COUNT = std::uint16_t;

struct FILE_TYPE {
    std::uint16_t HANDLE = 0;  // meaningful only while OPENED
    bool OPENED = false;
};

inline constexpr std::size_t NAME_BUFFER = 128;

using Here = std::source_location;

bool IS_OPEN(const FILE_TYPE& FILE, Here call = Here::current());
void OPEN(FILE_TYPE& FILE, std::string_view NAME, Here call = Here::current());
BYTE_COUNT READ(const FILE_TYPE& FILE, void* BUFFER, BYTE_COUNT COUNT, Here call = Here::current());
void SKIP(const FILE_TYPE& FILE, BYTE_COUNT DISTANCE, Here call = Here::current());
BYTE_COUNT WRITE(const FILE_TYPE& FILE, const void* BUFFER, BYTE_COUNT COUNT, Here call = Here::current());
void CLOSE(FILE_TYPE& FILE, Here call = Here::current());

// Which condition a DOS error code raises, by operation.
enum class Operation : std::uint8_t { open, read, skip, write, close };
const Condition& condition_for(Operation operation, std::uint16_t dos_error_code);

// The package's start-up initialisation (nothing to do, but it is a frame).
void initialise(Here call = Here::current());

}  // namespace DOS_IO
