// kview's text on the page: a file of the in-memory file system is read
// where it lies, at any offset; standard input (the page gives none) is
// read once and kept.
#include "viewer/text_source.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/dos_services/errno_codes.hpp"
#include "viewer/stop.hpp"

namespace viewer {
namespace {

class FileBytes final : public TextBytes {
public:
    explicit FileBytes(dos_services::Handle handle) : handle_(handle) {}

    BytesRead read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        const ssize_t n = ::pread(handle_, out.data(), out.size(), static_cast<off_t>(offset));
        if (n < 0) return {0, dos_services::error_code_of(errno)};
        return {static_cast<std::size_t>(n), 0};
    }

private:
    dos_services::Handle handle_;
};

}  // namespace

TextSource TextSource::of_handle(dos_services::Handle handle, Options options) {
    struct stat about {};
    const off_t at = ::lseek(handle, 0, SEEK_CUR);
    if (::fstat(handle, &about) == 0 && S_ISREG(about.st_mode) && at >= 0) {
        return TextSource(std::make_unique<FileBytes>(handle), static_cast<std::uint64_t>(at), options);
    }
    return TextSource(
        [handle](std::span<std::uint8_t> buffer) -> std::size_t {
            const ssize_t n = ::read(handle, buffer.data(), buffer.size());
            if (n < 0) throw RunStop{dos_services::error_code_of(errno), READ_TEXT_AT};
            return static_cast<std::size_t>(n);
        },
        options);
}

}  // namespace viewer
