#pragma once
// DOS file handle services. Each call answers the way DOS does: carry clear
// with a result, or carry set with a DOS error code.
#include <cstdint>

#include "platform/dos_services/error_codes.hpp"

namespace dos_services {

using Handle = std::uint16_t;

struct Answer {
    bool carry;         // set: the call failed and `value` is the error code
    std::uint16_t value;

    static constexpr Answer ok(std::uint16_t v) { return {false, v}; }
    static constexpr Answer failed(ErrorCode c) { return {true, c}; }
};

enum class Access : std::uint8_t { read_only = 0, write_only = 1, read_write = 2 };

// Open an existing file; a directory is refused with ACCESS_DENIED as DOS does.
Answer open_file(const char* zero_terminated_name, Access access);
Answer read(Handle handle, void* buffer, std::uint16_t count);
Answer write(Handle handle, const void* buffer, std::uint16_t count);
// Move the file pointer forward from the current position (method 1).
Answer skip_forward(Handle handle, std::uint32_t distance);
Answer close(Handle handle);
// DOS gives every program handles 0, 1 and 2. One that whoever started the
// program left closed is opened on the null device, so that no file the
// program opens takes its number: output meant for the screen would go into
// it. Call before anything opens a file.
void keep_standard_handles_open();

// Whether a read that gives fewer bytes than asked for is the input's end:
// where the end-of-input key ends only the read it comes in (a terminal),
// nothing may be read after it. DOS's console ends its input with Ctrl-Z
// instead, and gives a line a read.
bool short_read_ends_input(Handle handle);

// Rename that never replaces an existing file (DOS refuses with ACCESS_DENIED).
Answer rename(const char* old_name, const char* new_name);

}  // namespace dos_services
