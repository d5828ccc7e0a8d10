#pragma once
// The PC's ports, the interrupt flag and the BIOS data area, reached from
// real-mode code. The compiler has no far pointers: the BIOS data segment is
// reached through FS, which the compiled code never uses.
#include <cstdint>

#include "platform/pc/speaker_ports.hpp"

namespace dos {

inline std::uint8_t in_byte(std::uint16_t port) {
    std::uint8_t v;
    __asm__ volatile("inb %1, %0" : "=a"(v) : "Nd"(port));
    return v;
}

inline void out_byte(std::uint16_t port, std::uint8_t v) { __asm__ volatile("outb %0, %1" : : "a"(v), "Nd"(port)); }

using Flags = std::uint32_t;

// The flags as they were, then CLI.
inline Flags mask_interrupts() {
    Flags f;
    __asm__ volatile("pushfl\n\tpopl %0\n\tcli" : "=r"(f) : : "memory");
    return f;
}

inline void restore_interrupts(Flags f) { __asm__ volatile("pushl %0\n\tpopfl" : : "r"(f) : "memory", "cc"); }

inline std::uint16_t bios_word(std::uint16_t offset) {
    std::uint16_t v;
    __asm__ volatile("movw %1, %%fs\n\tmovw %%fs:(%2), %0" : "=r"(v) : "r"(pc::BIOS_DATA_SEGMENT), "r"(static_cast<std::uint32_t>(offset)) : "memory");
    return v;
}

inline void set_bios_word(std::uint16_t offset, std::uint16_t v) {
    __asm__ volatile("movw %0, %%fs\n\tmovw %1, %%fs:(%2)"
                     :
                     : "r"(pc::BIOS_DATA_SEGMENT), "r"(v), "r"(static_cast<std::uint32_t>(offset))
                     : "memory");
}

inline std::uint32_t bios_dword(std::uint16_t offset) {
    std::uint32_t v;
    __asm__ volatile("movw %1, %%fs\n\tmovl %%fs:(%2), %0" : "=r"(v) : "r"(pc::BIOS_DATA_SEGMENT), "r"(static_cast<std::uint32_t>(offset)) : "memory");
    return v;
}

}  // namespace dos
