#include "platform/text_screen/host_screen.hpp"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/linux/host_screen/screen_choice.hpp"
#include "platform/linux/terminal/terminal.hpp"
#include "platform/linux/window/window_screen.hpp"

namespace text_screen {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    // A variable set to nothing counts as unset, so an empty DISPLAY is no display.
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

bool terminal_present() {
    // Opening /dev/tty asks for the controlling terminal, so redirected standard handles do not
    // matter.
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool display_present() { return variable("DISPLAY") || variable("WAYLAND_DISPLAY"); }

}  // namespace

std::unique_ptr<text_screen::HostScreen> open_host_screen(const text_screen::ScreenOptions& options) {
    const host_screen::ScreenChoice choice = host_screen::choose_screen(variable(host_screen::SCREEN_VARIABLE), terminal_present(), display_present());
    if (!choice.kind) throw text_screen::ScreenRefused(choice.refusal);
    if (*choice.kind == host_screen::ScreenKind::window) return std::make_unique<window::Window>(options, program_invocation_short_name);
    return std::make_unique<terminal::Terminal>(options);
}

}  // namespace text_screen
