#include "platform/web/programs/web_hand_off.hpp"

namespace launcher {
namespace {

constexpr const char* CLIP_NAME = "KOBALT.DAT";

}  // namespace

dos_services::ExecuteOutcome WebHandOff::run_interpreter(const std::string&) {
    // A run that ends with 3 comes back as 3; a failed answer becomes a successful 0, so the
    // caller sees no error.
    const dos_services::ExecuteOutcome outcome = dos_services::execute(RUN_NAME, {CLIP_NAME});
    // A player that cannot be run is not looked at, as on DOS.
    return {dos_services::Answer::ok(outcome.answer.carry ? 0 : outcome.answer.value), 0};
}

}  // namespace launcher
