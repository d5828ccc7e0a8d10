#pragma once
// VOC_SHOW: the player's main procedure. Describes every block of the voice
// file named on the command line and sounds its sound and silence blocks.
#include <source_location>

#include "player/voc_data.hpp"

namespace voc_show {

// What HANDLE_BLOCK returns: whether the block it handled was the terminator.
enum class BLOCK_STATE { FINISHED, MORE_TO_COME };

// Runs the whole player; returns the exit code of an orderly end. Conditions
// other than VOC_IO.NAME_ERROR leave it for the caller's report.
int VOC_SHOW(std::source_location call = std::source_location::current());

// HANDLE_BLOCK's description of a block (what follows its line end), by kind.
void describe(const VOC_DATA::VOICE_BLOCK& BLOCK);

}  // namespace voc_show
