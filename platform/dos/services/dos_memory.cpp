#include "platform/dos/services/dos_memory.hpp"

#include "platform/dos/services/int21.hpp"

namespace dos {

void keep_only_program_segment() {
    // Function 4Ah resizes the block at ES, which is the program's own.
    Registers r;
    r.ax = 0x4A00;
    r.bx = PROGRAM_PARAGRAPHS;
    call_dos(r);
}

std::optional<Block> take_largest_block() {
    // Asking for all of memory fails and names the largest block free.
    Registers r;
    r.ax = 0x4800;
    r.bx = 0xFFFF;
    if (!call_dos(r)) return Block{r.ax, 0xFFFF};
    const std::uint16_t largest = r.bx;
    if (largest == 0) return std::nullopt;
    r = {};
    r.ax = 0x4800;
    r.bx = largest;
    if (call_dos(r)) return std::nullopt;
    return Block{r.ax, largest};
}

void give_back(Block block) {
    // Function 49h frees the block at ES.
    std::uint16_t ax = 0x4900;
    __asm__ volatile("pushl %%es\n\tmovw %w1, %%es\n\tint $0x21\n\tpopl %%es" : "+a"(ax) : "r"(block.segment) : "memory", "cc");
}

}  // namespace dos
