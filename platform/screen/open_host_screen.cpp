/*
 * Gives the program a terminal as its host screen.
 */
#include "platform/screen/host_screen.hpp"

#include "platform/screen/terminal.hpp"

namespace screen {

std::unique_ptr<HostScreen> open_host_screen(const ScreenOptions& options) {
    // Whatever the constructor throws reaches the caller, who otherwise owns the screen.
    return std::make_unique<Terminal>(options);
}

}  // namespace screen
