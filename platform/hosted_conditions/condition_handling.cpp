// Conditions travel as C++ exceptions: the unwinding leaves every operation
// between the raise and the handler on its way.
#include "player/conditions.hpp"

namespace conditions::mechanism {

void run_handled(Body body, void* body_context, Handler handler, void* handler_context) {
    try {
        body(body_context);
    } catch (const Raised& raised) {
        handler(handler_context, raised);
    }
}

void propagate(const Raised& raised) { throw raised; }

}  // namespace conditions::mechanism
