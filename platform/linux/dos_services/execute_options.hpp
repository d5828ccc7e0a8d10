#pragma once
// Load and execute on Linux: a child process, what its standard handles are
// and which keyboard it hears, and the signals around its run.
#include <string>
#include <vector>

#include "platform/dos_services/execute.hpp"
#include "platform/text_screen/lent_keys.hpp"

namespace dos_services {

struct ExecuteOptions {
    // The child's standard error goes to /dev/null: nothing that it or a
    // program it starts complains about can reach a screen the caller draws.
    bool quiet_error_output = false;
    // The caller's keyboard, when it is not the terminal: the child's
    // standard input is then a pipe with a byte in it for every key (the
    // key test sees it waiting), and the run is a process group of its own
    // that Ctrl-C interrupts (SIGINT).
    text_screen::KeyLender* keys = nullptr;
};

// Runs `program` with `arguments` (argv[1] on) and the caller's environment.
// The child starts with default handling of SIGINT, SIGQUIT, SIGTERM,
// SIGHUP, SIGCHLD and SIGPIPE, none of them blocked. While it runs the caller
// ignores SIGINT and SIGQUIT, as system() does, and takes SIGTERM and SIGHUP
// (also one already pending because the caller held it back) as the end of
// the run: the outcome's `termination` is then that signal's number, the
// child and what it started got the same signal and have ended. A child
// ended by a signal gives exit code 0. The caller waits for the child even
// when it inherited SIGCHLD ignored, and its own signal state is back in
// force on return. execute(program, arguments) is this with no options.
ExecuteOutcome execute(const std::string& program, const std::vector<std::string>& arguments, ExecuteOptions options);

}  // namespace dos_services
