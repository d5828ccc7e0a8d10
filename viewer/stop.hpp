#pragma once
// The viewer's stops on a failed read or exhausted memory: "Runtime error
// NNN at SSSS:OOOO.", exit code NNN. On a hosted home the stop is thrown
// where the failure is found and turned into the message by main, after
// full-screen mode has been left.
#include "platform/dos_services/error_codes.hpp"
#include "platform/dos_services/runtime_error.hpp"

namespace viewer {

// Dynamic memory ran out while the text was stored.
inline constexpr dos_services::ErrorCode HEAP_OVERFLOW = 203;

// A fixed place per failing step.
inline constexpr dos_services::CodeLocation READ_TEXT_AT{0x0000, 0x0B3E};
inline constexpr dos_services::CodeLocation STORE_TEXT_AT{0x0000, 0x0A17};

// The stop when memory runs out.
inline constexpr dos_services::RuntimeStop OUT_OF_MEMORY{HEAP_OVERFLOW, STORE_TEXT_AT};

}  // namespace viewer
