#pragma once
// Named conditions of the player: declared by the packages, raised where a
// failure is found and caught only where a package can act on it. Every
// operation records its qualified name and the line of its call in a Frame,
// so that an uncaught condition can be reported with its callers.
#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>
#include <type_traits>

namespace conditions {

enum class Family : std::uint8_t {
    predefined,  // CONSTRAINT_ERROR, NUMERIC_ERROR, STORAGE_ERROR
    console,     // the text layer's IO_EXCEPTIONS
    declared,    // a package's own, reported as a user exception
};

struct Condition {
    std::string_view name;  // qualified: "VOC_IO.DATA_ERROR"
    Family family;
};

inline constexpr Condition CONSTRAINT_ERROR{"CONSTRAINT_ERROR", Family::predefined};
inline constexpr Condition NUMERIC_ERROR{"NUMERIC_ERROR", Family::predefined};
inline constexpr Condition STORAGE_ERROR{"STORAGE_ERROR", Family::predefined};

using Line = std::uint_least32_t;

// The second line of a report for predefined and console conditions: a fixed
// text followed by the offending value, a number or a name.
struct Reason {
    std::string_view text;
    bool has_number = false;
    std::int64_t number = 0;
    std::string_view name;
};

inline constexpr std::string_view OUT_OF_BOUNDS = "   Index or Subtype out of bounds - Pos of Error Value = ";

struct FrameRecord {
    std::string_view name;  // the operation entered
    Line call_line;         // the line of its call, in the caller
};

inline constexpr std::size_t MAX_FRAMES = 48;

// The active operations, main program first, as they stood when raised.
struct Trace {
    std::array<FrameRecord, MAX_FRAMES> frames{};
    std::size_t depth = 0;
};

// The object that travels from the raise to the handler.
struct Raised {
    const Condition* condition;
    Line line;  // where it was raised, in the innermost operation
    Reason reason;
    Trace trace;

    bool is(const Condition& c) const { return condition == &c; }
};

namespace detail {
// The run-time's record of the active operations; the player is single-threaded.
inline constinit Trace active{};
}  // namespace detail

// Entered on every operation of the player's packages; the destructor
// leaves. Inline: the sound engine enters one for every sample it holds.
class Frame {
public:
    Frame(std::string_view name, std::source_location call) noexcept {
        if (detail::active.depth < MAX_FRAMES) detail::active.frames[detail::active.depth] = {name, call.line()};
        ++detail::active.depth;
    }
    ~Frame() { --detail::active.depth; }
    Frame(const Frame&) = delete;
    Frame& operator=(const Frame&) = delete;
};

Trace current_trace() noexcept;

[[noreturn]] void raise(const Condition& condition,
                        std::source_location where = std::source_location::current());
[[noreturn]] void raise(const Condition& condition, Reason reason,
                        std::source_location where = std::source_location::current());

// Raises a caught condition again, as it was: a handler that does not act on it.
[[noreturn]] void raise_again(const Raised& raised);

// How a raise reaches its handler: the platform provides it (C++ exceptions
// on Linux, a jump back to the handler's frame on DOS). Nothing after the
// raise inside `body` runs, so every handler either ends what it guards or
// raises again.
namespace mechanism {
using Body = void (*)(void* context);
using Handler = void (*)(void* context, const Raised& raised);
void run_handled(Body body, void* body_context, Handler handler, void* handler_context);
[[noreturn]] void propagate(const Raised& raised);
}  // namespace mechanism

// The record of active operations, for handling: a handler starts with the
// operations of its own frame, as they stood when `body` began.
std::size_t active_depth() noexcept;
void leave_to(std::size_t depth) noexcept;

// Runs body(); when a condition is raised inside it, handler(raised) runs in
// its place and gives the result. Both give the same type.
template <class BodyCall, class HandlerCall>
auto handle(BodyCall body, HandlerCall handler) -> decltype(body()) {
    using Result = decltype(body());
    const std::size_t depth = active_depth();
    auto on_raise = [&](const Raised& raised) {
        leave_to(depth);
        return handler(raised);
    };
    if constexpr (std::is_void_v<Result>) {
        mechanism::run_handled([](void* b) { (*static_cast<BodyCall*>(b))(); }, &body,
                               [](void* h, const Raised& r) { (*static_cast<decltype(on_raise)*>(h))(r); }, &on_raise);
    } else {
        Result result{};
        auto run_body = [&] { result = body(); };
        auto run_handler = [&](const Raised& raised) { result = on_raise(raised); };
        mechanism::run_handled([](void* b) { (*static_cast<decltype(run_body)*>(b))(); }, &run_body,
                               [](void* h, const Raised& r) { (*static_cast<decltype(run_handler)*>(h))(r); },
                               &run_handler);
        return result;
    }
}

// A range check on a value read from outside: CONSTRAINT_ERROR with the
// offending value when it lies outside lo .. hi.
template <class T>
T check_range(T value, T lo, T hi, std::source_location where = std::source_location::current()) {
    if (value < lo || value > hi) {
        raise(CONSTRAINT_ERROR, Reason{OUT_OF_BOUNDS, true, static_cast<std::int64_t>(value), {}}, where);
    }
    return value;
}

}  // namespace conditions
