/*
 * Carries out the launcher's hand-off on Linux: file, rename, close and environment requests go
 * straight to dos_services, and the player is run as a shell command with the lent keyboard passed
 * along.
 */
#include "platform/linux/programs/host_hand_off.hpp"

#include "platform/dos_services/environment.hpp"

namespace launcher {

// The qualifier matters here and below: unqualified, the name would find the member itself.
dos_services::Answer HostHandOff::open_file(const char* name, dos_services::Access access) { return dos_services::open_file(name, access); }

dos_services::Answer HostHandOff::rename(const char* old_name, const char* new_name) { return dos_services::rename(old_name, new_name); }

dos_services::Answer HostHandOff::close(dos_services::Handle handle) { return dos_services::close(handle); }

std::string HostHandOff::environment_value(std::string_view name) { return dos_services::environment_value(name); }

dos_services::ExecuteOutcome HostHandOff::run_interpreter(const std::string& interpreter) {
    return dos_services::execute(interpreter.empty() ? FALLBACK_INTERPRETER : interpreter, {"-c", PLAYER_COMMAND},
                                 {.quiet_error_output = true, .keys = keys_});
}

}  // namespace launcher
