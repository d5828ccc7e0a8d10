/*
 * Passes each hand-off step straight to the DOS services, so a failed open, rename or close comes
 * back to the caller in its Answer.
 */
#include "platform/dos/programs/dos_hand_off.hpp"

#include "platform/dos_services/environment.hpp"
#include "platform/dos/services/load_and_execute.hpp"

namespace dos {

dos_services::Answer DosHandOff::open_file(const char* name, dos_services::Access access) { return dos_services::open_file(name, access); }

dos_services::Answer DosHandOff::rename(const char* old_name, const char* new_name) { return dos_services::rename(old_name, new_name); }

dos_services::Answer DosHandOff::close(dos_services::Handle handle) { return dos_services::close(handle); }

std::string DosHandOff::environment_value(std::string_view name) { return dos_services::environment_value(name); }

dos_services::ExecuteOutcome DosHandOff::run_interpreter(const std::string& interpreter) {
    // Only the result of load and execute varies; the second member is 0 on every run.
    return {dos::load_and_execute(interpreter, INTERPRETER_TAIL), 0};
}

}  // namespace dos
