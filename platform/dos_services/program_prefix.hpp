#pragma once
// The command tail of the program segment prefix, as DOS stores it at
// offsets 80h and 81h: DOS's own, or the one a hosted home makes from
// main's arguments.
#include <array>
#include <cstdint>
#include <string_view>

namespace dos_services {

inline constexpr std::size_t TAIL_CAPACITY = 127;

struct CommandTail {
    std::uint8_t length = 0;               // offset 80h
    std::array<char, 128> chars{};         // offset 81h: text, then CR

    std::string_view text() const { return {chars.data(), length}; }
};

// The arguments after the program name joined by single spaces and cut to
// 127 characters, as DOS hands a command tail to a program.
CommandTail make_command_tail(int argc, const char* const* argv);

// Called once by each program's main before anything reads the tail.
void set_command_tail(const CommandTail& tail);
const CommandTail& command_tail();

}  // namespace dos_services
