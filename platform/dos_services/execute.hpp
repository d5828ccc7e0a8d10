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

// What a child run offers a keyboard that the child cannot reach by itself
// (a window's, where the terminal's is shared by the child as it stands).
// Called from any thread while the keyboard is lent; never blocks.
class ChildKeys {
public:
    // A key came; the keyboard keeps it for the caller. The child's key
    // test sees a key waiting from now on (it never takes one).
    virtual void key_came() noexcept = 0;
    // Ctrl-C: the run is interrupted as Ctrl-C at a terminal interrupts its
    // foreground programs (SIGINT), the caller goes on.
    virtual void break_key() noexcept = 0;

protected:
    ChildKeys() = default;
    ~ChildKeys() = default;
};

// A keyboard that can be lent to a child run.
class KeyLender {
public:
    virtual ~KeyLender() = default;
    // From now on every key and Ctrl-C is told to `child` too; a key
    // already waiting is told at once.
    virtual void lend_keys(ChildKeys& child) = 0;
    // Tells `child` nothing more once it returns.
    virtual void take_keys_back() = 0;

protected:
    KeyLender() = default;
    KeyLender(const KeyLender&) = default;
    KeyLender& operator=(const KeyLender&) = default;
};

struct ExecuteOptions {
    // The child's standard error goes to /dev/null: nothing that it or a
    // program it starts complains about can reach a screen the caller draws.
    bool quiet_error_output = false;
    // The caller's keyboard, when it is not the terminal: the child's
    // standard input is then a pipe with a byte in it for every key (the
    // key test sees it waiting), and the run is a process group of its own
    // that Ctrl-C interrupts.
    KeyLender* keys = nullptr;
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
