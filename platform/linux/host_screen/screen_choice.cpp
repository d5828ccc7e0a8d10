#include "platform/linux/host_screen/screen_choice.hpp"

namespace host_screen {

ScreenChoice choose_screen(const std::optional<std::string>& setting, bool terminal_present, bool display_present) {
    if (!setting) {
        if (!terminal_present && display_present) return {ScreenKind::window, {}};
        return {ScreenKind::terminal, {}};
    }
    if (*setting == "terminal") return {ScreenKind::terminal, {}};
    if (*setting == "window") {
        if (display_present) return {ScreenKind::window, {}};
        return {std::nullopt, std::string(SCREEN_VARIABLE) + "=window needs a display, but neither DISPLAY nor WAYLAND_DISPLAY is set"};
    }
    return {std::nullopt, std::string(SCREEN_VARIABLE) + " must be \"terminal\" or \"window\", not \"" + *setting + "\""};
}

}  // namespace host_screen
