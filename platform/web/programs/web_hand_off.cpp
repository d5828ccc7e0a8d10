/*
 * Passes the launcher's file, rename and environment requests straight on to dos_services, and
 * turns its request for an interpreter into a direct run of one fixed program on the clip.
 */
#include "platform/web/programs/web_hand_off.hpp"

#include "platform/dos_services/environment.hpp"

namespace launcher {
namespace {

constexpr const char* CLIP_NAME = "KOBALT.DAT";

}  // namespace

dos_services::Answer WebHandOff::open_file(const char* name, dos_services::Access access) { return dos_services::open_file(name, access); }

dos_services::Answer WebHandOff::rename(const char* old_name, const char* new_name) { return dos_services::rename(old_name, new_name); }

dos_services::Answer WebHandOff::close(dos_services::Handle handle) { return dos_services::close(handle); }

std::string WebHandOff::environment_value(std::string_view name) { return dos_services::environment_value(name); }

dos_services::ExecuteOutcome WebHandOff::run_interpreter(const std::string&) {
    // A run that ends with 3 comes back as 3; a failed answer becomes a successful 0, so the
    // caller sees no error.
    const dos_services::ExecuteOutcome outcome = dos_services::execute(RUN_NAME, {CLIP_NAME});
    // A player that cannot be run is not looked at, as on DOS.
    return {dos_services::Answer::ok(outcome.answer.carry ? 0 : outcome.answer.value), 0};
}

}  // namespace launcher
