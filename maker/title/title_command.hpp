// kobalt-make title PICTURE OUT...
#pragma once

#include <span>
#include <string_view>

#include "maker/host.hpp"

namespace maker::title {

int title_command(std::span<const std::string_view> arguments, Host& host);

}  // namespace maker::title
