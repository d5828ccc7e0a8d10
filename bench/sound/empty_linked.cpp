// Does nothing, linked as vorpa is: what loading vorpa's shared libraries
// costs on its own, for sound_bench's start-up figure.
#include "platform/linux/sound_output/audio_setting.hpp"

int main(int argc, char**) {
    // Never true when run by the bench; keeps every library referenced.
    if (argc > 99) return sound_output::audio_setting(nullptr) ? 1 : 0;
    return 0;
}
