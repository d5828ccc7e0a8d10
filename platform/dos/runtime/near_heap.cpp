// Dynamic memory of the launcher and the viewer inside their own 64 KB
// segment: the room between the end of the image and the stack. Blocks
// are kept first fit on a list in address order, and a block given back
// is joined with free neighbours, so the few long-lived pieces these
// programs take never fragment the room away. Memory that runs out ends
// the program with run-time error 203, as the programs' runtime did.
#include <cstddef>
#include <cstdint>
#include <new>

#include "platform/dos/runtime/near_heap.hpp"

extern "C" char __bss_end[];

namespace dos {
namespace {

struct FreeBlock {
    std::uint16_t size;  // bytes, this header included
    FreeBlock* next;
};

// Every block starts with its size; the caller's bytes follow.
constexpr std::uint16_t HEADER = 4;
constexpr std::uint16_t ALIGNMENT = 4;

FreeBlock* free_list = nullptr;
bool started = false;

std::uint16_t stack_pointer() {
    std::uint16_t sp;
    __asm__ volatile("mov %%sp, %0" : "=r"(sp));
    return sp;
}

void start() {
    started = true;
    const auto low = (reinterpret_cast<std::uintptr_t>(__bss_end) + ALIGNMENT - 1) & ~std::uintptr_t{ALIGNMENT - 1};
    const std::uintptr_t high = stack_pointer() > dos::STACK_RESERVE ? stack_pointer() - dos::STACK_RESERVE : 0;
    if (high <= low + HEADER) return;
    free_list = reinterpret_cast<FreeBlock*>(low);
    free_list->size = static_cast<std::uint16_t>((high - low) & ~std::uintptr_t{ALIGNMENT - 1});
    free_list->next = nullptr;
}

void* take(std::size_t bytes) {
    if (!started) start();
    if (bytes > 0xFFF0) return nullptr;
    const auto wanted = static_cast<std::uint16_t>((bytes + HEADER + ALIGNMENT - 1) & ~std::size_t{ALIGNMENT - 1});
    const std::uint16_t needed = wanted < sizeof(FreeBlock) ? sizeof(FreeBlock) : wanted;
    for (FreeBlock** link = &free_list; *link != nullptr; link = &(*link)->next) {
        FreeBlock* block = *link;
        if (block->size < needed) continue;
        if (block->size >= needed + sizeof(FreeBlock) + ALIGNMENT) {
            auto* rest = reinterpret_cast<FreeBlock*>(reinterpret_cast<char*>(block) + needed);
            rest->size = static_cast<std::uint16_t>(block->size - needed);
            rest->next = block->next;
            *link = rest;
            block->size = needed;
        } else {
            *link = block->next;
        }
        return reinterpret_cast<char*>(block) + HEADER;
    }
    return nullptr;
}

void give_back(void* p) {
    if (p == nullptr) return;
    auto* block = reinterpret_cast<FreeBlock*>(static_cast<char*>(p) - HEADER);
    FreeBlock** link = &free_list;
    while (*link != nullptr && *link < block) link = &(*link)->next;
    block->next = *link;
    *link = block;
    const auto end_of = [](FreeBlock* b) { return reinterpret_cast<char*>(b) + b->size; };
    if (block->next != nullptr && end_of(block) == reinterpret_cast<char*>(block->next)) {
        block->size = static_cast<std::uint16_t>(block->size + block->next->size);
        block->next = block->next->next;
    }
    // The block before it, if free and adjoining.
    for (FreeBlock* before = free_list; before != nullptr && before != block; before = before->next) {
        if (before->next == block && end_of(before) == reinterpret_cast<char*>(block)) {
            before->size = static_cast<std::uint16_t>(before->size + block->size);
            before->next = block->next;
            break;
        }
    }
}

}  // namespace

std::size_t near_heap_free() {
    if (!started) start();
    std::size_t total = 0;
    for (FreeBlock* b = free_list; b != nullptr; b = b->next) total += b->size - HEADER;
    return total;
}

}  // namespace dos

void* operator new(std::size_t bytes) {
    void* p = dos::take(bytes);
    if (p == nullptr) dos::stop_with_heap_overflow();
    return p;
}
void* operator new[](std::size_t bytes) { return operator new(bytes); }
void* operator new(std::size_t bytes, const std::nothrow_t&) noexcept { return dos::take(bytes); }
void* operator new[](std::size_t bytes, const std::nothrow_t&) noexcept { return dos::take(bytes); }
void operator delete(void* p) noexcept { dos::give_back(p); }
void operator delete[](void* p) noexcept { dos::give_back(p); }
void operator delete(void* p, std::size_t) noexcept { dos::give_back(p); }
void operator delete[](void* p, std::size_t) noexcept { dos::give_back(p); }

namespace std {
const nothrow_t nothrow{};
}  // namespace std
