#pragma once
// Memory outside the program's own segment: video memory, the BIOS data
// area, blocks taken from DOS. The compiler has no far pointers, so these
// helpers load a segment register for one string move and put it back.
// Compiled -m16 code addresses through 32-bit registers whose upper halves
// are zero, hence the addr32 moves.
#include <cstdint>

namespace dos {

using Segment = std::uint16_t;

// A place in memory as segment and offset.
struct FarPlace {
    Segment segment;
    std::uint16_t offset;
};

// The place `linear` bytes above the start of segment `base`.
constexpr FarPlace far_place(Segment base, std::uint32_t linear) {
    return {static_cast<Segment>(base + (linear >> 4)), static_cast<std::uint16_t>(linear & 0x0F)};
}

// `count` bytes from near memory to the far place (ES:DI).
inline void copy_to_far(FarPlace to, const void* from, std::uint16_t count) {
    std::uint32_t di = to.offset;
    auto si = reinterpret_cast<std::uintptr_t>(from);
    std::uint32_t cx = count;
    __asm__ volatile("pushl %%es\n\tmovw %w3, %%es\n\taddr32 rep movsb\n\tpopl %%es"
                     : "+D"(di), "+S"(si), "+c"(cx)
                     : "r"(to.segment)
                     : "memory");
}

// `count` bytes from the far place (DS:SI) to near memory. DS is put back
// before anything else can use it.
inline void copy_from_far(void* to, FarPlace from, std::uint16_t count) {
    auto di = reinterpret_cast<std::uintptr_t>(to);
    std::uint32_t si = from.offset;
    std::uint32_t cx = count;
    __asm__ volatile("pushl %%ds\n\tmovw %w3, %%ds\n\taddr32 rep movsb\n\tpopl %%ds"
                     : "+D"(di), "+S"(si), "+c"(cx)
                     : "r"(from.segment)
                     : "memory");
}

inline std::uint8_t far_byte(FarPlace at) {
    std::uint8_t value;
    copy_from_far(&value, at, 1);
    return value;
}

}  // namespace dos
