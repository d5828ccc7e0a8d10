// What `kobalt-make show` is asked for, read from its arguments. Every
// home that makes shows reads them so, and refuses what it refuses with
// the same line.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace maker::show {

struct ShowOptions {
    std::optional<std::string> title;    // a picture, or a ready screen image
    std::optional<std::string> clip;     // a sound, or a ready voice file
    std::optional<std::string> message;
    std::vector<std::string> credits;    // none, one or two
    std::string from;                    // where the built programs are (the home's own place when empty)
    bool force = false;
    std::string folder;
};

// A Refusal (maker/host.hpp) for an unknown option, a missing value, an
// option given twice, a third credit or no folder.
ShowOptions parse_show_options(std::span<const std::string_view> arguments);

}  // namespace maker::show
