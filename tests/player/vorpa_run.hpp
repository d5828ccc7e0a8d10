#pragma once
// Runs the real vorpa with its sound rendered to a file in a temporary
// folder, so that no test waits in real time.
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"

namespace player_tests {

inline test_support::RunResult run_vorpa(const test_support::TempDir& dir, const std::vector<std::string>& args,
                                         test_support::RunOptions options = {}) {
    options.env.emplace_back("VORPA_AUDIO", "file:" + (dir / "sound.wav").string());
    if (!options.cwd) options.cwd = dir.path();
    return test_support::run(test_support::program("vorpa"), args, options);
}

}  // namespace player_tests
