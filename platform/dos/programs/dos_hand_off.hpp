#pragma once
// The launcher's hand-off on DOS: load and execute of the command
// interpreter, with the vectors given back for the run.
#include "launcher/run_player.hpp"

namespace launcher {

// The command interpreter's command: the player on the voice clip, its
// description lines sent to the null device.
inline constexpr std::string_view INTERPRETER_TAIL = " /C VORPA KOBALT.DAT > NUL";

class DosHandOff final : public HomeHandOff {
public:
    // With no interpreter named the run fails at once, unnoticed.
    dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) override;
};

}  // namespace launcher
