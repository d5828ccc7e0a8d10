#pragma once
// The hand-off's DOS services on Linux.
#include "launcher/run_player.hpp"

namespace launcher {

inline constexpr const char* FALLBACK_INTERPRETER = "/bin/sh";
// The player on the voice clip, its description lines sent to the null device.
inline constexpr const char* PLAYER_COMMAND = "./VORPA.EXE KOBALT.DAT > /dev/null";

class HostHandOff final : public HandOffSystem {
public:
    // `keys`: the screen's keyboard when the player cannot share it as it
    // shares the terminal (a window's), lent to the player for its run.
    explicit HostHandOff(dos_services::KeyLender* keys) : keys_(keys) {}
    dos_services::Answer open_file(const char* name, dos_services::Access access) override;
    dos_services::Answer rename(const char* old_name, const char* new_name) override;
    dos_services::Answer close(dos_services::Handle handle) override;
    std::string environment_value(std::string_view name) override;
    // `interpreter` -c "./VORPA.EXE KOBALT.DAT > /dev/null", /bin/sh when
    // no interpreter is named. A player that cannot be run goes by without
    // a word: the shell's complaint would land on the title picture, where
    // the screen layer, not knowing of it, would leave it standing.
    dos_services::ExecuteOutcome run_interpreter(const std::string& interpreter) override;

private:
    dos_services::KeyLender* keys_;
};

}  // namespace launcher
