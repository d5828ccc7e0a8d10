#pragma once
// VOC_PC: sounds one block: a silence as a pause that a waiting key cuts
// short, a sound block through the speaker engine at its own rate.
#include <source_location>

#include "player/voc_data.hpp"

namespace VOC_PC {

void PLAY(VOC_DATA::VOICE_BLOCK& BLOCK, std::source_location call = std::source_location::current());

}  // namespace VOC_PC
