// The CIEDE2000 colour difference (CIE 142-2001), with kL = kC = kH = 1.
#pragma once

#include "maker/title/colour_space.hpp"

namespace maker::title {

double ciede2000(const Lab& first, const Lab& second);

}  // namespace maker::title
