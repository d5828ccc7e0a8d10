#pragma once
// Load and execute (DOS function 4B00h): runs a program as a child and
// returns when it has ended.
#include <string>
#include <vector>

#include "platform/dos_services/files.hpp"

namespace dos_services {

struct ExecuteOutcome {
    // Carry set with a DOS error code when the program could not be started;
    // otherwise the child's exit code (a child that did not end by itself
    // gives 0, as DOS knows no other end).
    Answer answer;
    // An end of the caller ordered from outside while the child ran, by the
    // home's own number for it; 0 for none. The child and what it started
    // have ended too; the caller is expected to put back what it changed
    // and end as ordered.
    int termination = 0;
};

// Runs `program` with `arguments` (its parameters, after its own name) and
// the caller's environment, and waits for it to end.
ExecuteOutcome execute(const std::string& program, const std::vector<std::string>& arguments);

}  // namespace dos_services
