#pragma once
// Memory blocks of DOS (INT 21h functions 48h, 49h, 4Ah), counted in
// paragraphs of 16 bytes.
#include <cstdint>
#include <optional>

#include "platform/dos/pc/far_memory.hpp"

namespace dos {

inline constexpr std::uint32_t PARAGRAPH = 16;
// The program's own segment: code, data, heap and stack.
inline constexpr std::uint16_t PROGRAM_PARAGRAPHS = 0x1000;

// DOS gives a program loaded from a .COM image all of memory: its block is
// cut to its own 64 KB, so that the rest is free for blocks and children.
void keep_only_program_segment();

struct Block {
    dos::Segment segment = 0;
    std::uint16_t paragraphs = 0;
};

// The largest block that DOS has free, or nothing when it has none.
std::optional<Block> take_largest_block();
void give_back(Block block);

}  // namespace dos
