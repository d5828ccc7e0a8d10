// Processors without versions of their own (WebAssembly): the busiest loops
// of step placing, and the listener's entry points that call them, in one
// version.
#include "platform/simulated_pc/step_placing.hpp"

namespace simulated_pc {

bool SpeakerAudio::add_steps_batched(std::span<const LineChange> changes) { return place_batched(changes); }

// Everything the runs need, in one function.
__attribute__((flatten)) void SpeakerAudio::follow_runs(std::span<const PassRun> runs) { place_runs(runs); }

void SpeakerAudio::follow(std::span<const LineChange> changes, Tick known_until) {
    follow_changes(changes, changes.empty() || add_steps_batched(changes), known_until);
}

void SpeakerAudio::follow_passes(std::span<const PassRun> runs) {
    if (!runs.empty()) follow_runs(runs);
}

}  // namespace simulated_pc
