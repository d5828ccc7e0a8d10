#include "platform/sound/speaker_line.hpp"

namespace sound {

void SpeakerLine::follow_passes(const PassRun& run) {
    std::array<LineChange, 256> changes;
    std::size_t count = 0;
    for_each_change(run, [&](const LineChange& change) {
        // A full log is heard as far as its last change is known.
        if (count == changes.size()) {
            follow(changes, change.tick);
            count = 0;
        }
        changes[count++] = change;
    });
    follow({changes.data(), count}, run.end());
}

}  // namespace sound
