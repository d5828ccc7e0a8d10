#pragma once
// The hand-off's DOS services on the page: files and renames in the
// launcher's in-memory folder, and the page's command interpreter, which
// runs the player under its run name in the same page and waits for it.
#include "launcher/run_player.hpp"

namespace launcher {

class WebHandOff final : public HandOffSystem {
public:
    dos_services::Answer open_file(const char* name, dos_services::Access access) override;
    dos_services::Answer rename(const char* old_name, const char* new_name) override;
    dos_services::Answer close(dos_services::Handle handle) override;
    std::string environment_value(std::string_view name) override;
    // The page has one command interpreter, whatever COMSPEC names: it runs
    // VORPA.EXE on KOBALT.DAT with its output sent to the null device. A
    // player that is not there goes by without a word.
    dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) override;
};

}  // namespace launcher
