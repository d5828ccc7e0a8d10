#pragma once
// A call of DOS (INT 21h) with the registers it takes and gives. DS and ES
// are the program's own segment, so a near pointer's value is its offset.
#include <cstdint>

namespace dos {

struct Registers {
    std::uint16_t ax = 0;
    std::uint16_t bx = 0;
    std::uint16_t cx = 0;
    std::uint16_t dx = 0;
    std::uint16_t si = 0;
    std::uint16_t di = 0;
};

// Returns the carry flag: set when DOS refused, with the error code in AX.
inline bool call_dos(Registers& r) {
    bool carry;
    __asm__ volatile("int $0x21"
                     : "=@ccc"(carry), "+a"(r.ax), "+b"(r.bx), "+c"(r.cx), "+d"(r.dx), "+S"(r.si), "+D"(r.di)
                     :
                     : "memory");
    return carry;
}

inline std::uint16_t offset_of(const void* p) { return static_cast<std::uint16_t>(reinterpret_cast<std::uintptr_t>(p)); }

// A segment register kept across a call is pushed as 32 bits (pushl, popl),
// the operand size of all the compiler's own pushes in this 16-bit code.

// A far pointer as DOS keeps interrupt vectors.
struct FarAddress {
    std::uint16_t offset = 0;
    std::uint16_t segment = 0;
};

// Functions 35h and 25h.
inline FarAddress interrupt_vector(std::uint8_t number) {
    FarAddress v;
    __asm__ volatile("pushl %%es\n\tint $0x21\n\tmov %%es, %1\n\tpopl %%es"
                     : "=b"(v.offset), "=r"(v.segment)
                     : "a"(static_cast<std::uint16_t>(0x3500 | number))
                     : "memory");
    return v;
}

inline void set_interrupt_vector(std::uint8_t number, FarAddress v) {
    __asm__ volatile("pushl %%ds\n\tmov %1, %%ds\n\tint $0x21\n\tpopl %%ds"
                     :
                     : "a"(static_cast<std::uint16_t>(0x2500 | number)), "r"(v.segment), "d"(v.offset)
                     : "memory");
}

inline std::uint16_t code_segment() {
    std::uint16_t cs;
    __asm__("mov %%cs, %0" : "=r"(cs));
    return cs;
}

}  // namespace dos
