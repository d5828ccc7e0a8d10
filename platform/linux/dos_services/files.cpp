#include "platform/dos_services/files.hpp"
#include "platform/dos_services/errno_codes.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>

namespace dos_services {
namespace {

Answer from_errno() { return Answer::failed(error_code_of(errno)); }

template <class Call>
auto retry_on_signal(Call call) {
    decltype(call()) result;
    do {
        result = call();
    } while (result < 0 && errno == EINTR);
    return result;
}

// Moves up to `count` bytes with `step` (read or write), topping up short
// transfers of pipes and terminals: only the end of the data, or a failure
// after some bytes, gives fewer than asked for.
template <class Bytes, class Step>
Answer transfer(Bytes* bytes, std::uint16_t count, Step step) {
    std::uint16_t done = 0;
    while (done < count) {
        const ssize_t n = retry_on_signal([&] { return step(bytes + done, static_cast<std::size_t>(count - done)); });
        if (n < 0) {
            if (done > 0) break;
            return from_errno();
        }
        if (n == 0) break;
        done = static_cast<std::uint16_t>(done + n);
    }
    return Answer::ok(done);
}

}  // namespace

Answer open_file(const char* name, Access access) {
    int flags = O_CLOEXEC | O_NOCTTY;
    switch (access) {
        case Access::read_only: flags |= O_RDONLY; break;
        case Access::write_only: flags |= O_WRONLY; break;
        case Access::read_write: flags |= O_RDWR; break;
    }
    const int fd = retry_on_signal([&] { return ::open(name, flags); });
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

Answer read(Handle handle, void* buffer, std::uint16_t count) {
    return transfer(static_cast<unsigned char*>(buffer), count,
                    [handle](unsigned char* at, std::size_t n) { return ::read(handle, at, n); });
}

Answer write(Handle handle, const void* buffer, std::uint16_t count) {
    return transfer(static_cast<const unsigned char*>(buffer), count,
                    [handle](const unsigned char* at, std::size_t n) { return ::write(handle, at, n); });
}

Answer skip_forward(Handle handle, std::uint32_t distance) {
    if (::lseek(handle, static_cast<off_t>(distance), SEEK_CUR) < 0) return from_errno();
    return Answer::ok(0);
}

Answer close(Handle handle) {
    if (::close(handle) != 0 && errno != EINTR) return from_errno();
    return Answer::ok(0);
}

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
    constexpr unsigned rename_noreplace = 1;  // RENAME_NOREPLACE
    if (::syscall(SYS_renameat2, AT_FDCWD, old_name, AT_FDCWD, new_name, rename_noreplace) == 0) {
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

}  // namespace dos_services

namespace dos_services {

bool short_read_ends_input(Handle handle) { return ::isatty(handle) == 1; }

}  // namespace dos_services
