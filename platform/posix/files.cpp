// The DOS file services over POSIX handles: opening, reading, writing,
// skipping and closing. What differs between the POSIX homes (renames,
// the standard handles, a terminal's end of input) each home has itself.
#include "platform/dos_services/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/posix/errno_codes.hpp"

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

}  // namespace dos_services
