// What the DOS file services are on the page beyond the POSIX homes'
// common part (platform/posix), on the module's in-memory file system.
#include "platform/dos_services/files.hpp"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>

#include "platform/posix/errno_codes.hpp"

namespace dos_services {
namespace {

Answer from_errno() { return Answer::failed(error_code_of(errno)); }

}  // namespace

// The page opens no handles of its own: 0, 1 and 2 are always there.
void keep_standard_handles_open() {}

bool short_read_ends_input(Handle) { return false; }

Answer rename(const char* old_name, const char* new_name) {
    // The in-memory file system's rename replaces; DOS's never does. The
    // page runs one program at a time, so nothing comes between the two.
    struct stat st {};
    if (::stat(new_name, &st) == 0) return Answer::failed(ACCESS_DENIED);
    if (::rename(old_name, new_name) != 0) return from_errno();
    return Answer::ok(0);
}

}  // namespace dos_services
