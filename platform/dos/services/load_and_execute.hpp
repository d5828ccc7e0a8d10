#pragma once
// Running a child program on DOS (function 4B00h) with the interrupt
// vectors that the system had when the program started.
#include <string_view>

#include "platform/dos_services/files.hpp"

namespace dos {

// Notes the system's values of the vectors that a child must find as the
// system left them; call once at start, before anything changes them.
void note_system_vectors();

// Runs `program` (cut to 79 characters) with the command tail `tail` (cut
// to 126 characters; DOS gets it with its length byte and a CR), the
// program's own environment and two file control blocks parsed from the
// tail. The vectors noted at start are in force while the child runs, the
// program's own again afterwards. Carry with DOS's error code when the
// child could not be started.
dos_services::Answer load_and_execute(std::string_view program, std::string_view tail);

}  // namespace dos
