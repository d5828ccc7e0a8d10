#pragma once
// Runs a real program of the build as a user would, and collects what it
// wrote and how it ended.
#include <chrono>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

// Path of a program in <build>/bin.
std::filesystem::path program(const std::string& name);

struct RunOptions {
    std::vector<std::pair<std::string, std::string>> env;  // added to (or replacing in) the environment
    std::vector<std::string> unset_env;
    std::optional<std::string> stdin_text;              // fed through a pipe, then closed
    std::optional<std::filesystem::path> stdin_file;    // or redirected from a file
    bool stdin_pipe_held_open = false;                  // a pipe that stays open and empty
    std::optional<std::filesystem::path> cwd;
    bool without_terminal = false;                      // a session of its own: no controlling terminal
    std::chrono::milliseconds timeout{60000};
};

struct RunResult {
    std::string out;
    std::string err;
    int exit_code = -1;   // -1 when ended by a signal
    int signal = 0;       // the signal that ended it, or 0
    bool timed_out = false;
    std::chrono::duration<double> elapsed{};
    long max_rss_kib = 0;  // peak resident memory of the program
};

RunResult run(const std::filesystem::path& exe, const std::vector<std::string>& args, const RunOptions& options = {});

}  // namespace test_support
