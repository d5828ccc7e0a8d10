#include "platform/sound/speaker_line.hpp"

namespace sound {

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

}  // namespace sound
