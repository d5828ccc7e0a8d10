/*
 * Declares the HandOffSystem that RunPlayer can drive to open, rename and close the player's file
 * and to read the environment; it has no data members, so open handles stay with the caller.
 */
#pragma once
// The hand-off's DOS services on Linux.
#include "launcher/run_player.hpp"

namespace launcher {

class HostHandOff final : public HandOffSystem {
public:
    dos::Answer open_file(const char* name, dos::Access access) override;
    dos::Answer rename(const char* old_name, const char* new_name) override;
    dos::Answer close(dos::Handle handle) override;
    std::string environment_value(std::string_view name) override;
    dos::ExecuteOutcome execute(const std::string& program, const std::vector<std::string>& arguments,
                                dos::ExecuteOptions options) override;
};

}  // namespace launcher
