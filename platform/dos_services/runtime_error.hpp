#pragma once
// The stop of the launcher and the viewer on a failed file step (or, in the
// viewer, memory run out): "Runtime error NNN at SSSS:OOOO." on the console,
// exit code NNN.
#include <cstdint>
#include <string>

#include "platform/dos_services/error_codes.hpp"

namespace dos_services {

// A fixed place per failing step, shown as SSSS:OOOO.
struct CodeLocation {
    std::uint16_t segment;
    std::uint16_t offset;

    friend constexpr bool operator==(const CodeLocation&, const CodeLocation&) = default;
};

// A run-time error stop: the DOS error code of the failed step and its place.
struct RuntimeStop {
    ErrorCode code;
    CodeLocation where;

    friend constexpr bool operator==(const RuntimeStop&, const RuntimeStop&) = default;
};

// The line without its line end: "Runtime error 002 at 0000:01A4."
std::string runtime_error_text(const RuntimeStop& stop);

// Writes the line and its CR LF to standard output one character at a time,
// as DOS function 06h does.
void write_runtime_error(const RuntimeStop& stop);

// The exit code of a run-time error stop: the error number as DOS keeps it.
constexpr int exit_code_of(ErrorCode code) { return code & 0xFF; }

// The end of a program that a run-time error stops, on a home whose
// programs leave their full screen first (the stop reaches main, thrown or
// returned): writes the line, and gives the exit code for main to return.
[[nodiscard]] int end_with_runtime_error(const RuntimeStop& stop);

}  // namespace dos_services
