#include "player/voc_pc.hpp"

#include "player/conditions.hpp"

namespace VOC_PC {

// The speaker engine is not connected yet: blocks are described, not sounded.
void PLAY(VOC_DATA::VOICE_BLOCK&, std::source_location call) { const conditions::Frame frame{"VOC_PC.PLAY", call}; }

}  // namespace VOC_PC
