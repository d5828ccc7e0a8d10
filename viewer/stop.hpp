#pragma once
// The viewer's stops on a failed read or exhausted memory: "Runtime error
// NNN at SSSS:OOOO.", exit code NNN. Thrown where the failure is found and
// turned into the message by main, after full-screen mode has been left.
#include "platform/dos_services/error_codes.hpp"
#include "platform/dos_services/runtime_error.hpp"

namespace viewer {

struct RunStop {
    dos_services::ErrorCode code;
    dos_services::CodeLocation where;
};

// Dynamic memory ran out while the text was stored.
inline constexpr dos_services::ErrorCode HEAP_OVERFLOW = 203;

// A fixed place per failing step.
inline constexpr dos_services::CodeLocation READ_TEXT_AT{0x0000, 0x0B3E};
inline constexpr dos_services::CodeLocation STORE_TEXT_AT{0x0000, 0x0A17};

}  // namespace viewer
