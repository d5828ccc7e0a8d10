#pragma once
// The hand-off's command interpreter on Linux.
#include "launcher/run_player.hpp"
#include "platform/text_screen/lent_keys.hpp"

namespace launcher {

inline constexpr const char* FALLBACK_INTERPRETER = "/bin/sh";
// The player on the voice clip, its description lines sent to the null device.
inline constexpr const char* PLAYER_COMMAND = "./VORPA.EXE KOBALT.DAT > /dev/null";

class HostHandOff final : public HomeHandOff {
public:
    // `keys`: the screen's keyboard when the player cannot share it as it
    // shares the terminal (a window's), lent to the player for its run.
    explicit HostHandOff(text_screen::KeyLender* keys) : keys_(keys) {}
    // `interpreter` -c "./VORPA.EXE KOBALT.DAT > /dev/null", /bin/sh when
    // no interpreter is named. A player that cannot be run goes by without
    // a word: the shell's complaint would land on the title picture, where
    // the screen layer, not knowing of it, would leave it standing. SIGTERM
    // or SIGHUP during the run gives its number as the termination.
    dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) override;

private:
    text_screen::KeyLender* keys_;
};

}  // namespace launcher
