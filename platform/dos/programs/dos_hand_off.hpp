#pragma once
// The launcher's hand-off on DOS: its own files, renames, environment and
// load and execute.
#include "launcher/run_player.hpp"

namespace dos {

// The command interpreter's command: the player on the voice clip, its
// description lines sent to the null device.
inline constexpr std::string_view INTERPRETER_TAIL = " /C VORPA KOBALT.DAT > NUL";

class DosHandOff final : public launcher::HandOffSystem {
public:
    dos_services::Answer open_file(const char* name, dos_services::Access access) override;
    dos_services::Answer rename(const char* old_name, const char* new_name) override;
    dos_services::Answer close(dos_services::Handle handle) override;
    std::string environment_value(std::string_view name) override;
    // With no interpreter named the run fails at once, unnoticed.
    dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) override;
};

}  // namespace dos
