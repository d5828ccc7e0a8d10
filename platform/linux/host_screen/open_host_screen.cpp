#include "platform/screen/host_screen.hpp"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>

#include "platform/screen/screen_choice.hpp"
#include "platform/screen/terminal.hpp"
#include "platform/window/window_screen.hpp"

namespace screen {
namespace {

std::optional<std::string> variable(const char* name) {
    const char* value = std::getenv(name);
    if (value == nullptr || *value == '\0') return std::nullopt;
    return std::string(value);
}

bool terminal_present() {
    const int fd = ::open("/dev/tty", O_RDWR | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) return false;
    ::close(fd);
    return true;
}

bool display_present() { return variable("DISPLAY") || variable("WAYLAND_DISPLAY"); }

}  // namespace

std::unique_ptr<HostScreen> open_host_screen(const ScreenOptions& options) {
    const ScreenChoice choice = choose_screen(variable(SCREEN_VARIABLE), terminal_present(), display_present());
    if (!choice.kind) throw ScreenRefused(choice.refusal);
    if (*choice.kind == ScreenKind::window) return std::make_unique<Window>(options, program_invocation_short_name);
    return std::make_unique<Terminal>(options);
}

}  // namespace screen
