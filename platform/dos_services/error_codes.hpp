#pragma once
// DOS error codes as the programs know them.
#include <cstdint>

namespace dos_services {

using ErrorCode = std::uint16_t;

inline constexpr ErrorCode INVALID_FUNCTION = 1;
inline constexpr ErrorCode FILE_NOT_FOUND = 2;
inline constexpr ErrorCode PATH_NOT_FOUND = 3;
inline constexpr ErrorCode NO_HANDLE_LEFT = 4;
inline constexpr ErrorCode ACCESS_DENIED = 5;
inline constexpr ErrorCode INVALID_HANDLE = 6;
inline constexpr ErrorCode INVALID_ACCESS_CODE = 12;
inline constexpr ErrorCode NOT_SAME_DEVICE = 17;
// Every failure of the host without a DOS counterpart: DOS's own "general
// failure", which no caller maps to anything but its catch-all row.
inline constexpr ErrorCode GENERAL_FAILURE = 31;

}  // namespace dos_services
