#pragma once
// Load and execute (DOS function 4B00h) on Linux: runs a program as a child
// and returns when it has ended.
#include <string>
#include <vector>

#include "platform/dos_services/files.hpp"

namespace dos_services {

struct ExecuteOutcome {
    // Carry set with a DOS error code when the program could not be started;
    // otherwise the child's exit code (a child ended by a signal gives 0, as
    // DOS knows no such end).
    Answer answer;
    // SIGTERM or SIGHUP that reached the caller while the child ran, or 0.
    // The child and what it started got the same signal and have ended; the
    // caller is expected to tidy up and end by that signal.
    int termination_signal = 0;
};

struct ExecuteOptions {
    // The child's standard error goes to /dev/null: nothing that it or a
    // program it starts complains about can reach a screen the caller draws.
    bool quiet_error_output = false;
};

// Runs `program` with `arguments` (argv[1] on) and the caller's environment.
// The child starts with default handling of SIGINT, SIGQUIT, SIGTERM,
// SIGHUP, SIGCHLD and SIGPIPE, none of them blocked. While it runs the caller
// ignores SIGINT and SIGQUIT, as system() does, and takes SIGTERM and SIGHUP
// (also one already pending because the caller held it back) as the end of
// the run; it waits for the child even when it inherited SIGCHLD ignored.
// The caller's own signal state is back in force on return.
ExecuteOutcome execute(const std::string& program, const std::vector<std::string>& arguments, ExecuteOptions options = {});

}  // namespace dos_services
