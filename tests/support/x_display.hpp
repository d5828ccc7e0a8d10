#pragma once
// Display numbers for the tests' own X servers. An X server is reached by
// its abstract socket before its socket file, and the abstract namespace is
// shared by everything on the machine's network stack, including servers
// whose lock files lie in another /tmp; so a number is free only when its
// lock file, its socket file and its abstract socket all are.
#include <string>

namespace test_support {

bool display_number_free(int display);

// A free display number at or after `first`, or -1 when none of the next
// `count` is free. Another server may still take it before ours does: the
// caller checks that its server got the number.
int free_display_number(int first, int count = 40);

// A server a test has started on `display` (":N"): its number is added to
// the file that KOBALT_TEST_X_DISPLAYS names, when that is set, so that
// whoever runs the suite can check afterwards that no socket of the
// suite's servers is left behind (tools/test does).
void note_server_started(const std::string& display);

// Once a test's own server `pid` on `display` (":N") has ended: its lock
// file and socket file, which a server killed outright leaves behind, are
// removed, unless the lock file names another process (a server that took
// the number since).
void remove_server_files(const std::string& display, int pid);

}  // namespace test_support
