#pragma once
#include "platform/dos/pc/far_memory.hpp"

namespace dos {

// The segment of the program's environment block (program prefix, 2Ch).
dos::Segment environment_segment();

}  // namespace dos
