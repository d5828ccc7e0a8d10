#pragma once
// The player's run on a machine: the packages' start-up initialisations in
// the order they depend on each other, then VOC_SHOW; a condition that
// nobody catches ends it with the report.
#include "player/sound_machine.hpp"

namespace player {

// Returns the exit code: VOC_SHOW's, or 5 after the report.
int start(VOC_PC::MACHINE& machine);

}  // namespace player
