// kobalt-make title's command line: PICTURE OUT... and the options, each
// number within its range.
#pragma once

#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "maker/title/convert.hpp"

namespace maker::title {

// A command line that cannot be carried out as given (exit code 2).
struct UsageError : std::runtime_error {
    using std::runtime_error::runtime_error;
};

enum class OutKind { bin, ans, png };

struct Out {
    std::string path;
    OutKind kind;
};

struct TitleRequest {
    bool help = false;
    std::string picture;
    std::vector<Out> outs;
    ConvertOptions convert;
    bool aspect = false;                       // .png OUTs in the 4:3 view
    std::vector<std::string> conversion_given;  // the conversion's options named, as given
};

// The request; a UsageError naming the argument at fault.
TitleRequest parse_title_arguments(std::span<const std::string_view> arguments);

// The usage lines.
extern const char* const TITLE_USAGE;

}  // namespace maker::title
