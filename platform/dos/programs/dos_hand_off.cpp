#include "platform/dos/programs/dos_hand_off.hpp"

#include "platform/dos/services/load_and_execute.hpp"

namespace launcher {

dos_services::ExecuteOutcome DosHandOff::run_interpreter(const std::string& interpreter) {
    // Only the result of load and execute varies; the second member is 0 on every run.
    return {dos::load_and_execute(interpreter, INTERPRETER_TAIL), 0};
}

}  // namespace launcher
