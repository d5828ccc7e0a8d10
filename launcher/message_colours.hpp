#pragma once
// The pulsing message's colour table: from black on black through dark grey
// and light grey to white and back, a cycle of six frames.
#include "platform/text_screen/cell.hpp"

namespace launcher {

struct MessageColour {
    int colour = START_COLOUR;  // the colour shown last; 16 before the first frame
    bool rising = true;

    static constexpr int START_COLOUR = 16;

    friend constexpr bool operator==(const MessageColour&, const MessageColour&) = default;
};

// The colour and direction of the next frame.
constexpr MessageColour next_message_colour(MessageColour now) {
    using namespace text_screen;
    if (now.rising) {
        switch (now.colour) {
            case MessageColour::START_COLOUR: return {BLACK, true};
            case BLACK: return {DARK_GREY, true};
            case DARK_GREY: return {LIGHT_GREY, true};
            case LIGHT_GREY: return {WHITE, false};
            default: break;
        }
    } else {
        switch (now.colour) {
            case WHITE: return {LIGHT_GREY, false};
            case LIGHT_GREY: return {DARK_GREY, false};
            case DARK_GREY: return {BLACK, true};
            default: break;
        }
    }
    // Not reached from the start state; begin the cycle again.
    return {BLACK, true};
}

}  // namespace launcher
