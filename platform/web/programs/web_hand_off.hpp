#pragma once
// The hand-off's command interpreter on the page: the page's own, which
// runs the player under its run name in the same page and waits for it.
// Files and renames are the launcher's in-memory folder's.
#include "launcher/run_player.hpp"

namespace launcher {

class WebHandOff final : public HomeHandOff {
public:
    // The page has one command interpreter, whatever COMSPEC names: it runs
    // VORPA.EXE on KOBALT.DAT with its output sent to the null device. A
    // player that is not there goes by without a word.
    dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) override;
};

}  // namespace launcher
