/*
 * Packs a raised condition with a snapshot of the active frames and hands it to the platform's
 * mechanism.
 */
#include "player/conditions.hpp"

namespace conditions {

Trace current_trace() noexcept {
    Trace t = detail::active;
    // Frame keeps counting past the array: at depth 50 only 48 records exist.
    if (t.depth > MAX_FRAMES) t.depth = MAX_FRAMES;
    return t;
}

void raise(const Condition& condition, std::source_location where) { raise(condition, Reason{}, where); }

void raise(const Condition& condition, Reason reason, std::source_location where) {
    mechanism::propagate(Raised{&condition, where.line(), reason, current_trace()});
}

void raise_again(const Raised& raised) { mechanism::propagate(raised); }

std::size_t active_depth() noexcept { return detail::active.depth; }

void leave_to(std::size_t depth) noexcept { detail::active.depth = depth; }

}  // namespace conditions
