#pragma once
// Stack measurement: a measuring build fills the free stack with a pattern
// at start and, on the way out, appends to STACK.LOG how much of it was
// never touched. Ordinary programs link the empty versions.
extern "C" void dos_paint_stack();

namespace dos {
void report_stack_use();
}
