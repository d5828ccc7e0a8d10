#pragma once
// The player's run on a playback: the packages' start-up initialisations in
// the order they depend on each other, then VOC_SHOW; a condition that
// nobody catches ends it with the report.
#include "player/playback.hpp"

namespace player {

// Returns the exit code: VOC_SHOW's, or 5 after the report.
int start(VOC_PC::PLAYBACK& playback);

}  // namespace player
