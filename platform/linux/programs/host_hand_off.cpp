#include "platform/linux/programs/host_hand_off.hpp"

#include "platform/linux/dos_services/execute_options.hpp"

namespace launcher {

dos_services::ExecuteOutcome HostHandOff::run_interpreter(const std::string& interpreter) {
    return dos_services::execute(interpreter.empty() ? FALLBACK_INTERPRETER : interpreter, {"-c", PLAYER_COMMAND},
                                 {.quiet_error_output = true, .keys = keys_});
}

}  // namespace launcher
