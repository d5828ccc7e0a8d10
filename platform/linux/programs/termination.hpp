#pragma once
// SIGTERM and SIGHUP around the hand-off: held back while the player may
// bear its run name, so that the launcher always puts the stored name back
// before it ends.
namespace launcher {

void hold_termination_signals();
// Lets SIGTERM and SIGHUP in again; one that came meanwhile takes effect now.
void release_termination_signals();
// Ends the program by `signal_number` with its default action, as if it had
// not been held back. The caller has restored the terminal.
[[noreturn]] void end_by_signal(int signal_number);

}  // namespace launcher
