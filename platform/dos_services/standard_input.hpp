#pragma once
// Standard input asked whether a byte waits, without ever reading one (DOS
// function 4406h), and the console mode that hands over each keystroke.
#include <chrono>

#include "platform/dos_services/files.hpp"

namespace dos_services {

inline constexpr std::uint16_t INPUT_READY = 0xFF;
inline constexpr std::uint16_t INPUT_NOT_READY = 0x00;

// INPUT_READY when a byte waits on the console or a pipe, or a file is not
// yet at its end (the null device is always at its end); INPUT_NOT_READY
// otherwise.
Answer input_status(Handle handle);

// Returns at `deadline`, or earlier when a byte may have come on the handle
// (at once when one waits already). Never reads, never spins: a handle that
// can bring nothing more (a file, the null device, a closed pipe) is slept
// past.
void wait_for_input(Handle handle, std::chrono::steady_clock::time_point deadline);

// While it lives, a console on standard input that the program has in the
// foreground hands over each keystroke as it is typed and does not echo it,
// as DOS's console does. Its mode is put back as found; bytes waiting stay
// where they are.
class KeystrokeInput {
public:
    KeystrokeInput();
    ~KeystrokeInput();
    KeystrokeInput(const KeystrokeInput&) = delete;
    KeystrokeInput& operator=(const KeystrokeInput&) = delete;
};

// Puts the console back as KeystrokeInput found it. Safe to call while the
// program is being ended from outside, at any point of its run.
void restore_terminal_input() noexcept;

}  // namespace dos_services
