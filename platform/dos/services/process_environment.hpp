#pragma once
#include "platform/pc_dos/far_memory.hpp"

namespace dos {

// The segment of the program's environment block (program prefix, 2Ch).
pc::Segment environment_segment();

}  // namespace dos
