#include "player/conditions.hpp"

namespace conditions {
namespace {

// The run-time's record of the active operations; the player is single-threaded.
Trace active;

}  // namespace

Frame::Frame(std::string_view name, std::source_location call) noexcept {
    if (active.depth < MAX_FRAMES) active.frames[active.depth] = {name, call.line()};
    ++active.depth;
}

Frame::~Frame() { --active.depth; }

Trace current_trace() noexcept {
    Trace t = active;
    if (t.depth > MAX_FRAMES) t.depth = MAX_FRAMES;
    return t;
}

void raise(const Condition& condition, std::source_location where) { raise(condition, Reason{}, where); }

void raise(const Condition& condition, Reason reason, std::source_location where) {
    mechanism::propagate(Raised{&condition, where.line(), reason, current_trace()});
}

void raise_again(const Raised& raised) { mechanism::propagate(raised); }

std::size_t active_depth() noexcept { return active.depth; }

void leave_to(std::size_t depth) noexcept { active.depth = depth; }

}  // namespace conditions
