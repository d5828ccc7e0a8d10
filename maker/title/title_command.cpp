#include "maker/title/title_command.hpp"

namespace maker::title {

int title_command(std::span<const std::string_view>, Host&) { throw Refusal("not made yet"); }

}  // namespace maker::title
