#pragma once
// The DOS side of the program segment prefix.
#include "platform/dos_services/program_prefix.hpp"

namespace dos {

// The tail that DOS stored at offsets 80h and 81h of this program's prefix.
dos_services::CommandTail tail_from_prefix();

}  // namespace dos
