// The DOS build's screen: video memory and the BIOS. The options only
// matter to a terminal: a PC program saves and gives back the user's
// screen itself, and its keyboard always gives Ctrl-C as the key 3.
#include "platform/dos/text_screen/pc_screen.hpp"

namespace text_screen {

std::unique_ptr<HostScreen> open_host_screen(const ScreenOptions&) {
    dos::keep_text_mode();
    return std::make_unique<dos::PcScreen>(dos::video_of_mode());
}

}  // namespace text_screen
