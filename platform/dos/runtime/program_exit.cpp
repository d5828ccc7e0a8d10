#include "platform/dos/runtime/program_exit.hpp"

#include <array>
#include <cstddef>

#include "platform/dos/runtime/stack_paint.hpp"

namespace dos {
namespace {

std::array<dos::ExitStep, 4> steps{};
std::size_t step_count = 0;

}  // namespace

void on_exit(dos::ExitStep step) {
    if (step_count < steps.size()) steps[step_count++] = step;
}

void exit_program(int exit_code) {
    // A step that ends the program again finds the list already shortened.
    while (step_count > 0) steps[--step_count]();
    dos::report_stack_use();
    __asm__ volatile("int $0x21" : : "a"(0x4C00 | (exit_code & 0xFF)));
    __builtin_unreachable();
}

}  // namespace dos

extern "C" void dos_exit(int exit_code) { dos::exit_program(exit_code); }
