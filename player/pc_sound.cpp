/*
 * Turns a sample rate into timer ticks per level code: 8000 gives 149.
 */
#include "player/pc_sound.hpp"

namespace PC_SOUND {

void SET_RATE(std::uint16_t RATE, Here call) {
    const conditions::Frame frame{"PC_SOUND.SET_RATE", call};
    body::state.TICKS_PER_SAMPLE = static_cast<std::uint16_t>(pc::TIMER_INPUT_HZ / RATE);
}

}  // namespace PC_SOUND
