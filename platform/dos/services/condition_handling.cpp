// Conditions without C++ exceptions: each handler keeps the place of its
// frame, and a raise jumps back there. Nothing between the raise and the
// handler has a destructor that matters on DOS (no heap, no open terminal);
// the record of active operations is set back by the handler's caller.
#include "player/conditions.hpp"

#include "platform/dos/runtime/program_exit.hpp"

namespace conditions::mechanism {
namespace {

struct HandlerFrame {
    void* resume[5];  // __builtin_setjmp's buffer
    HandlerFrame* outer;
};

HandlerFrame* innermost = nullptr;
// The condition on its way to a handler.
Raised in_flight{};

}  // namespace

void run_handled(Body body, void* body_context, Handler handler, void* handler_context) {
    HandlerFrame frame{};
    frame.outer = innermost;
    if (__builtin_setjmp(frame.resume) == 0) {
        innermost = &frame;
        body(body_context);
        innermost = frame.outer;
        return;
    }
    // Back from a raise in body: propagate has already made the outer handler the innermost.
    handler(handler_context, in_flight);
}

void propagate(const Raised& raised) {
    if (&raised != &in_flight) in_flight = raised;
    HandlerFrame* const target = innermost;
    // The player's start handles every condition; without it there is no one to report to.
    if (target == nullptr) dos::exit_program(dos::BROKEN_PRECONDITION_EXIT_CODE);
    innermost = target->outer;
    __builtin_longjmp(target->resume, 1);
}

}  // namespace conditions::mechanism
