// kobalt-make clip SOUND OUT.voc
#pragma once

#include <span>
#include <string_view>

#include "maker/host.hpp"

namespace maker::clip {

int clip_command(std::span<const std::string_view> arguments, Host& host);

}  // namespace maker::clip
