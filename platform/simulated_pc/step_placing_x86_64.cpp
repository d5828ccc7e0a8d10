// x86-64: the busiest loops of step placing in a version for the newer
// processors (AVX2) beside the default one; the loader picks the one the
// processor runs. The listener's entry points, which call them, are here
// too: link-time optimisation takes a call from another file for a call to
// a plain function.
#include "platform/simulated_pc/step_placing.hpp"

namespace simulated_pc {

__attribute__((target_clones("avx2", "default"))) bool SpeakerAudio::add_steps_batched(std::span<const LineChange> changes) { return place_batched(changes); }

// Everything the runs need, in one function for each target.
__attribute__((target_clones("arch=x86-64-v3", "default"), flatten)) void SpeakerAudio::follow_runs(std::span<const PassRun> runs) { place_runs(runs); }

void SpeakerAudio::follow(std::span<const LineChange> changes, Tick known_until) {
    follow_changes(changes, changes.empty() || add_steps_batched(changes), known_until);
}

void SpeakerAudio::follow_passes(std::span<const PassRun> runs) {
    if (!runs.empty()) follow_runs(runs);
}

}  // namespace simulated_pc
