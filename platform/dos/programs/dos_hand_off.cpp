#include "platform/pc_dos/dos_hand_off.hpp"

#include "platform/dos/environment.hpp"
#include "platform/pc_dos/load_and_execute.hpp"

namespace pc {

dos::Answer DosHandOff::open_file(const char* name, dos::Access access) { return dos::open_file(name, access); }

dos::Answer DosHandOff::rename(const char* old_name, const char* new_name) { return dos::rename(old_name, new_name); }

dos::Answer DosHandOff::close(dos::Handle handle) { return dos::close(handle); }

std::string DosHandOff::environment_value(std::string_view name) { return dos::environment_value(name); }

dos::ExecuteOutcome DosHandOff::run_interpreter(const std::string& interpreter) {
    return {dos::load_and_execute(interpreter, INTERPRETER_TAIL), 0};
}

}  // namespace pc
