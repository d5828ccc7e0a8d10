#pragma once
// The near heap of the launcher and the viewer (operator new and delete).
#include <cstddef>
#include <cstdint>

namespace dos {

// Kept below the stack pointer found at the first allocation: the stack's
// room, more than the programs' deepest calls need.
inline constexpr std::uint16_t STACK_RESERVE = 12288;

// Bytes still free, for the memory checks.
std::size_t near_heap_free();

// Memory ran out: "Runtime error 203 at ..." and exit code 203. Each
// program says where (its run-time error location for a full heap).
[[noreturn]] void stop_with_heap_overflow();

}  // namespace dos
