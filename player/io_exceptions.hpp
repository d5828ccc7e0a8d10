#pragma once
// IO_EXCEPTIONS: the conditions of the console text layer. They are reported
// as "** Unhandled IO_EXCEPTIONS.MODE_ERROR" and the like, with a reason line
// where the layer gives one.
#include "player/conditions.hpp"

namespace IO_EXCEPTIONS {

using conditions::Condition;
using conditions::Family;

inline constexpr Condition STATUS_ERROR{"IO_EXCEPTIONS.STATUS_ERROR", Family::console};
inline constexpr Condition MODE_ERROR{"IO_EXCEPTIONS.MODE_ERROR", Family::console};
inline constexpr Condition USE_ERROR{"IO_EXCEPTIONS.USE_ERROR", Family::console};

inline constexpr std::string_view ACCESS_DENIED = "   File Access Denied - ";

}  // namespace IO_EXCEPTIONS
