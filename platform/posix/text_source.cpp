// kview's text from a POSIX handle: a file is read where it lies, at any
// offset; a pipe, a terminal or a device is read once and kept.
#include "viewer/text_source.hpp"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>

#include "platform/posix/errno_codes.hpp"
#include "viewer/stop.hpp"

namespace viewer {
namespace {

// A file read at any offset, through a handle that stays open while it is
// shown. A file cut short gives fewer bytes, not a fault.
class FileBytes final : public TextBytes {
public:
    explicit FileBytes(dos_services::Handle handle) : handle_(handle) {}

    BytesRead read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        std::size_t count = 0;
        while (count < out.size()) {
            const ssize_t n = ::pread(handle_, out.data() + count, out.size() - count, static_cast<off_t>(offset + count));
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) return {count, count == 0 ? dos_services::error_code_of(errno) : dos_services::ErrorCode{0}};
            if (n == 0) break;
            count += static_cast<std::size_t>(n);
        }
        return {count, 0};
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
        [handle, short_read_ends = dos_services::short_read_ends_input(handle), at_end = false](std::span<std::uint8_t> buffer) mutable -> std::size_t {
            // A terminal's end (Ctrl-D) holds for that one read, so after a
            // short read the next is never made there. Elsewhere a short read
            // can also be a failure after some bytes, which the next read reports.
            if (at_end) return 0;
            const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(buffer.size(), 0xFFFF));
            const dos_services::Answer answer = dos_services::read(handle, buffer.data(), count);
            if (answer.carry) throw dos_services::RuntimeStop{answer.value, READ_TEXT_AT};
            at_end = short_read_ends && answer.value < count;
            return answer.value;
        },
        options);
}

}  // namespace viewer
