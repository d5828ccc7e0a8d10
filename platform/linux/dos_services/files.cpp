// What the DOS file services are on Linux beyond the POSIX homes' common
// part (platform/posix): renames that never replace, the standard handles
// kept open, and a terminal's end of input.
#include "platform/dos_services/files.hpp"
#include "platform/posix/errno_codes.hpp"

#include <fcntl.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>

namespace dos_services {
namespace {

Answer from_errno() { return Answer::failed(error_code_of(errno)); }

}  // namespace

void keep_standard_handles_open() {
    for (int handle = 0; handle <= 2; ++handle) {
        if (::fcntl(handle, F_GETFD) != -1 || errno != EBADF) continue;
        // The lower handles are open, so this takes the lowest free one: `handle`.
        const int fd = ::open("/dev/null", handle == 0 ? O_RDONLY : O_WRONLY);
        if (fd > handle) ::close(fd);
    }
}

Answer rename(const char* old_name, const char* new_name) {
#ifdef SYS_renameat2
    constexpr unsigned NO_REPLACE = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, old_name, AT_FDCWD, new_name, NO_REPLACE) == 0) {
        return Answer::ok(0);
    }
    if (errno != EINVAL && errno != ENOSYS) return from_errno();
#endif
    // File systems without renameat2: link then unlink never replaces either.
    if (::link(old_name, new_name) != 0) return from_errno();
    if (::unlink(old_name) != 0) {
        const Answer failure = from_errno();
        ::unlink(new_name);
        return failure;
    }
    return Answer::ok(0);
}

bool short_read_ends_input(Handle handle) { return ::isatty(handle) == 1; }

}  // namespace dos_services
