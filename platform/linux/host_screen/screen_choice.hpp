#pragma once
// Which screen a program gets on Linux: KOBALT_SCREEN=terminal or window
// asks for one; unset, the terminal when there is one, else a window when
// there is a display, else the terminal (whose refusal says why there is
// none).
#include <optional>
#include <string>

namespace host_screen {

inline constexpr const char* SCREEN_VARIABLE = "KOBALT_SCREEN";

enum class ScreenKind { terminal, window };

struct ScreenChoice {
    std::optional<ScreenKind> kind;
    std::string refusal;  // when there is no kind: the message for the user

    friend bool operator==(const ScreenChoice&, const ScreenChoice&) = default;
};

// `setting` is the variable's value, or nothing when it is unset or empty.
ScreenChoice choose_screen(const std::optional<std::string>& setting, bool terminal_present, bool display_present);

}  // namespace host_screen
