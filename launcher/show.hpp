#pragma once
// The launcher's show: the full show with the title picture, the voice clip,
// the pulsing message, the credits and the sliding restore of the user's
// screen; or, for the parameter "a", only the pulsing message.
#include <chrono>
#include <functional>
#include <optional>
#include <string_view>

#include "launcher/run_player.hpp"
#include "launcher/screen_kit.hpp"
#include "launcher/show_block.hpp"
#include "platform/text_screen/console.hpp"

namespace launcher {

inline constexpr std::string_view SHORT_PATH_PARAMETER = "a";
// The built-in show's texts, kept in the program's show block
// (launcher/show_block.hpp), from which the show reads them.
inline constexpr std::string_view MESSAGE = "Look for more coming soon from ... Kobalt! - ZUX";
inline constexpr std::string_view FIRST_CREDIT = "This has been a Brackwell Production";
inline constexpr std::string_view SECOND_CREDIT = "For a simple loader, email Brackwell";

inline constexpr int MESSAGE_ROW = 13;
inline constexpr int FIRST_CREDIT_ROW = 20;
inline constexpr int SECOND_CREDIT_ROW = 21;
inline constexpr int SAVED_SCREEN_SLOT = 1;

inline constexpr std::chrono::milliseconds AFTER_CLIP_PAUSE{300};
inline constexpr std::chrono::milliseconds MESSAGE_FRAME{200};
inline constexpr std::chrono::milliseconds CLOSING_WAIT{10000};

// Exactly "a", byte for byte and in length.
constexpr bool is_short_path(std::string_view first_parameter) { return first_parameter == SHORT_PATH_PARAMETER; }

// How the show ended: normally (exit code 0), at a failed file step of the
// hand-off, or by an end ordered from outside during the player's run (the
// home's number for it, as the hand-off gave it).
struct ShowOutcome {
    std::optional<dos_services::RuntimeStop> stop;
    int termination = 0;
};

class Show {
public:
    // `hand_off` runs the player; it is given ShowTitlePicture to call.
    using HandOff = std::function<HandOffResult(const std::function<void()>& ShowTitlePicture)>;

    // `texts`: the title, message and credits put on; by default the
    // program's own show block's (which its main has checked).
    Show(text_screen::Console& console, text_screen::Clock& clock, HandOff hand_off, ShowTexts texts = read_program_show().texts)
        : console_(console),
          clock_(clock),
          kit_(console.screen(), console.keyboard(), clock),
          hand_off_(std::move(hand_off)),
          texts_(texts) {}

    ShowOutcome run(std::string_view first_parameter);
    ShowOutcome full_show();
    void short_path();

    void ShowTitlePicture();
    void PulseMessage();
    void ShowCredits();

    ScreenKit& kit() { return kit_; }

    // The message stands in white instead of pulsing (for a user who asks
    // for less motion); it still waits for its key a frame at a time.
    void steady_message(bool steady) { steady_message_ = steady; }

private:
    text_screen::Console& console_;
    text_screen::Clock& clock_;
    ScreenKit kit_;
    HandOff hand_off_;
    ShowTexts texts_;
    bool steady_message_ = false;
};

}  // namespace launcher
