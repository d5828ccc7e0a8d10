#include "platform/linux/maker/files.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>

#include "platform/linux/maker/descriptor.hpp"

namespace maker_host {
namespace {

[[noreturn]] void refuse(const std::string& path, const char* doing, int error) {
    throw maker::Refusal(path + ": " + doing + ": " + std::strerror(error));
}

// The pattern of a temporary name in the path's folder, for mkstemp.
std::string temporary_beside(const std::string& path) {
    const std::filesystem::path target(path);
    const std::filesystem::path folder = target.has_parent_path() ? target.parent_path() : std::filesystem::path(".");
    return (folder / ("." + target.filename().string() + ".XXXXXX")).string();
}

}  // namespace

std::vector<std::uint8_t> LinuxFiles::read_whole(const std::string& path) {
    Descriptor file{::open(path.c_str(), O_RDONLY | O_CLOEXEC)};
    if (file.fd < 0) refuse(path, "cannot open it", errno);
    struct stat status {};
    if (::fstat(file.fd, &status) != 0) refuse(path, "cannot read it", errno);
    if (S_ISDIR(status.st_mode)) refuse(path, "cannot read it", EISDIR);
    std::vector<std::uint8_t> bytes;
    std::uint8_t block[65536];
    for (;;) {
        const ssize_t got = ::read(file.fd, block, sizeof block);
        if (got < 0) {
            if (errno == EINTR) continue;
            refuse(path, "cannot read it", errno);
        }
        if (got == 0) break;
        bytes.insert(bytes.end(), block, block + got);
    }
    return bytes;
}

void LinuxFiles::write_whole(const std::string& path, std::span<const std::uint8_t> bytes) {
    std::string temporary = temporary_beside(path);
    Descriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) refuse(path, "cannot write it", errno);
    const auto give_up = [&](int error) {
        ::unlink(temporary.c_str());
        refuse(path, "cannot write it", error);
    };
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t put = ::write(file.fd, bytes.data() + done, bytes.size() - done);
        if (put < 0) {
            if (errno == EINTR) continue;
            give_up(errno);
        }
        done += static_cast<std::size_t>(put);
    }
    // A new file gets the permissions any file the user makes would get.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    if (::fchmod(file.fd, 0666 & ~mask) != 0 || ::fsync(file.fd) != 0) give_up(errno);
    const int closed = ::close(file.fd);
    file.fd = -1;
    if (closed != 0) give_up(errno);
    if (::rename(temporary.c_str(), path.c_str()) != 0) give_up(errno);
}

void LinuxFiles::check_writable(const std::string& path) {
    // The way write_whole begins, undone at once: the folder exists and a
    // file can be made in it.
    struct stat status {};
    if (::stat(path.c_str(), &status) == 0 && S_ISDIR(status.st_mode)) refuse(path, "cannot write it", EISDIR);
    std::string temporary = temporary_beside(path);
    Descriptor file{::mkstemp(temporary.data())};
    if (file.fd < 0) refuse(path, "cannot write it", errno);
    ::unlink(temporary.c_str());
}

}  // namespace maker_host
