// DOS file handle services, each one INT 21h call.
#include "platform/dos_services/files.hpp"

#include "platform/dos/services/int21.hpp"

namespace dos_services {
namespace {

// Carry decides what the value means: DOS's error code when set, otherwise the call's result, such
// as a handle or a byte count.
Answer answer_of(dos::Registers& r) {
    const bool carry = call_dos(r);
    return {carry, r.ax};
}

}  // namespace

Answer open_file(const char* name, Access access) {
    dos::Registers r;
    // The access mode goes in AL beside function 3Dh: mode 1 gives 3D01h.
    r.ax = static_cast<std::uint16_t>(0x3D00 | static_cast<std::uint8_t>(access));
    r.dx = dos::offset_of(name);
    return answer_of(r);
}

Answer read(Handle handle, void* buffer, std::uint16_t count) {
    dos::Registers r;
    r.ax = 0x3F00;
    r.bx = handle;
    r.cx = count;
    r.dx = dos::offset_of(buffer);
    return answer_of(r);
}

// A full disk leaves carry clear and gives a value below count, so callers must compare the two. A
// count of 0 cuts the file at its current position.
Answer write(Handle handle, const void* buffer, std::uint16_t count) {
    dos::Registers r;
    r.ax = 0x4000;
    r.bx = handle;
    r.cx = count;
    r.dx = dos::offset_of(buffer);
    return answer_of(r);
}

Answer skip_forward(Handle handle, std::uint32_t distance) {
    dos::Registers r;
    r.ax = 0x4201;
    r.bx = handle;
    // CX takes the high word and DX the low: 12345h becomes 1 and 2345h. The new position comes
    // back in DX:AX, so the answer holds only its low word.
    r.cx = static_cast<std::uint16_t>(distance >> 16);
    r.dx = static_cast<std::uint16_t>(distance);
    return answer_of(r);
}

Answer close(Handle handle) {
    dos::Registers r;
    r.ax = 0x3E00;
    r.bx = handle;
    return answer_of(r);
}

// DOS opens handles 0, 1 and 2 for every program.
void keep_standard_handles_open() {}

Answer rename(const char* old_name, const char* new_name) {
    dos::Registers r;
    r.ax = 0x5600;
    r.dx = dos::offset_of(old_name);
    r.di = dos::offset_of(new_name);  // ES:DI, ES being the program's segment
    return answer_of(r);
}

}  // namespace dos_services
