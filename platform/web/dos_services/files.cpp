// Files on the module's in-memory file system, through its POSIX calls.
// Transfers there are whole (no signals, no pipes), so one call is one step.
#include "platform/dos_services/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

#include "platform/dos_services/errno_codes.hpp"

namespace dos_services {
namespace {

Answer from_errno() { return Answer::failed(error_code_of(errno)); }

Answer count_or_failure(ssize_t n) {
    if (n < 0) return from_errno();
    return Answer::ok(static_cast<std::uint16_t>(n));
}

}  // namespace

Answer open_file(const char* name, Access access) {
    int flags = O_CLOEXEC;
    switch (access) {
        case Access::read_only: flags |= O_RDONLY; break;
        case Access::write_only: flags |= O_WRONLY; break;
        case Access::read_write: flags |= O_RDWR; break;
    }
    const int fd = ::open(name, flags);
    if (fd < 0) return from_errno();
    struct stat st {};
    if (::fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) {
        ::close(fd);
        return Answer::failed(ACCESS_DENIED);
    }
    if (fd > 0xFFFF) {
        ::close(fd);
        return Answer::failed(NO_HANDLE_LEFT);
    }
    return Answer::ok(static_cast<std::uint16_t>(fd));
}

Answer read(Handle handle, void* buffer, std::uint16_t count) { return count_or_failure(::read(handle, buffer, count)); }

Answer write(Handle handle, const void* buffer, std::uint16_t count) { return count_or_failure(::write(handle, buffer, count)); }

Answer skip_forward(Handle handle, std::uint32_t distance) {
    if (::lseek(handle, static_cast<off_t>(distance), SEEK_CUR) < 0) return from_errno();
    return Answer::ok(0);
}

Answer close(Handle handle) {
    if (::close(handle) != 0) return from_errno();
    return Answer::ok(0);
}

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
