#pragma once
// The stop of the launcher and the viewer on a failed file step:
// "Runtime error NNN at SSSS:OOOO." on the console, exit code NNN.
#include <cstdint>
#include <string>

#include "platform/dos_services/error_codes.hpp"

namespace dos_services {

// A fixed place per failing step, shown as SSSS:OOOO.
struct CodeLocation {
    std::uint16_t segment;
    std::uint16_t offset;
};

// The line without its line end: "Runtime error 002 at 0000:01A4."
std::string runtime_error_text(ErrorCode code, CodeLocation where);

// Writes the line and its CR LF to standard output one character at a time,
// as DOS function 06h does. The caller ends the program with `code` after
// it has left full-screen mode.
void write_runtime_error(ErrorCode code, CodeLocation where);

// A run-time error stop on its way to the program's end.
struct RuntimeStop {
    ErrorCode code;
    CodeLocation where;
};

// Stops the program with the run-time error. On the PC that is the line and
// the end at once, nothing tidied up; on Linux a RuntimeStop is thrown, so
// that the terminal is given back before main writes the line.
[[noreturn]] void stop_with_runtime_error(ErrorCode code, CodeLocation where);

// The exit code of a run-time error stop: the error number as DOS keeps it.
constexpr int exit_code_of(ErrorCode code) { return code & 0xFF; }

}  // namespace dos_services
