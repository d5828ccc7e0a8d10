/*
 * Empty bodies: exit_program still calls report_stack_use, but nothing is logged.
 */
#include "platform/dos/runtime/stack_paint.hpp"

extern "C" void dos_paint_stack() {}

namespace dos {
void report_stack_use() {}
}  // namespace dos
