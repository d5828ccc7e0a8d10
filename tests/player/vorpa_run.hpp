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

// The lines of a report or description, split at CR LF.
inline std::vector<std::string> crlf_lines(const std::string& text) {
    std::vector<std::string> lines;
    std::size_t start = 0;
    while (true) {
        const std::size_t end = text.find("\r\n", start);
        if (end == std::string::npos) {
            if (start < text.size()) lines.push_back(text.substr(start));
            return lines;
        }
        lines.push_back(text.substr(start, end - start));
        start = end + 2;
    }
}

}  // namespace player_tests
