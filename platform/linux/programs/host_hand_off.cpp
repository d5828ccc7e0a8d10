#include "launcher/host_hand_off.hpp"

#include "platform/dos/environment.hpp"

namespace launcher {

dos::Answer HostHandOff::open_file(const char* name, dos::Access access) { return dos::open_file(name, access); }

dos::Answer HostHandOff::rename(const char* old_name, const char* new_name) { return dos::rename(old_name, new_name); }

dos::Answer HostHandOff::close(dos::Handle handle) { return dos::close(handle); }

std::string HostHandOff::environment_value(std::string_view name) { return dos::environment_value(name); }

dos::ExecuteOutcome HostHandOff::run_interpreter(const std::string& interpreter) {
    return dos::execute(interpreter.empty() ? FALLBACK_INTERPRETER : interpreter, {"-c", PLAYER_COMMAND},
                        {.quiet_error_output = true});
}

}  // namespace launcher
