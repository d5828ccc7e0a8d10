#include "maker/clip/clip_command.hpp"

namespace maker::clip {

int clip_command(std::span<const std::string_view>, Host&) { throw Refusal("not made yet"); }

}  // namespace maker::clip
