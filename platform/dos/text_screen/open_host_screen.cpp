// The DOS build's screen: video memory and the BIOS. The options only
// matter to a terminal: a PC program saves and gives back the user's
// screen itself, and its keyboard always gives Ctrl-C as the key 3.
#include "platform/pc_dos/pc_screen.hpp"

namespace screen {

std::unique_ptr<HostScreen> open_host_screen(const ScreenOptions&) {
    pc::keep_text_mode();
    return std::make_unique<pc::PcScreen>(pc::video_of_mode());
}

}  // namespace screen
