// kobalt-make's commands, chosen by their name: `kobalt-make title ...`,
// `kobalt-make clip ...`, `kobalt-make show ...`.
#pragma once

#include <span>
#include <string_view>

#include "maker/host.hpp"

namespace maker {

// Runs the command the first argument names on the rest; returns the exit
// code (0 done, 1 refused, 2 a usage error).
int run_command(std::span<const std::string_view> arguments, Host& host);

}  // namespace maker
