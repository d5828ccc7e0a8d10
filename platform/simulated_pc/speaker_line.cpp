#include "platform/simulated_pc/speaker_line.hpp"

namespace simulated_pc {

void SpeakerLine::follow_passes(std::span<const PassRun> runs) {
    if (runs.empty()) return;
    std::array<LineChange, 256> changes;
    std::size_t count = 0;
    for (const PassRun& run : runs) {
        for_each_change(run, [&](const LineChange& change) {
            // A full log is heard as far as its last change is known.
            if (count == changes.size()) {
                follow(changes, change.tick);
                count = 0;
            }
            changes[count++] = change;
        });
    }
    follow({changes.data(), count}, runs.back().end());
}

}  // namespace simulated_pc
