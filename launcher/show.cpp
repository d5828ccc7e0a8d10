#include "launcher/show.hpp"

#include "launcher/message_colours.hpp"

namespace launcher {

using namespace text_screen;

ShowOutcome Show::run(std::string_view first_parameter) {
    if (is_short_path(first_parameter)) {
        short_path();
        return {};
    }
    return full_show();
}

ShowOutcome Show::full_show() {
    kit_.save_screen(SAVED_SCREEN_SLOT);
    kit_.hide_cursor();
    const HandOffResult hand_off = hand_off_([this] { ShowTitlePicture(); });
    // A failed file step ends the launcher as the screen stands.
    if (hand_off.stop || hand_off.termination != 0) return {hand_off.stop, hand_off.termination};
    clock_.pause(AFTER_CLIP_PAUSE);
    kit_.clear_area(1, 1, COLUMNS, ROWS, LIGHT_GREY, BLACK);
    PulseMessage();
    ShowCredits();
    kit_.timed_key_wait(CLOSING_WAIT);
    kit_.slide_restore(SAVED_SCREEN_SLOT, ScreenKit::SLIDE_FROM_TOP);
    kit_.dispose_screen(SAVED_SCREEN_SLOT);
    kit_.normal_cursor();
    return {};
}

void Show::short_path() {
    kit_.hide_cursor();
    console_.clear_screen();
    PulseMessage();
    kit_.normal_cursor();
}

void Show::ShowTitlePicture() {
    console_.screen().cells().load(texts_.title);
    kit_.place_cursor(1, 1);
    // The picture must be up while the player runs, which does not wait on
    // this screen.
    console_.screen().show();
}

void Show::PulseMessage() {
    MessageColour colour;
    while (true) {
        colour = steady_message_ ? MessageColour{WHITE, false} : next_message_colour(colour);
        kit_.write_centred(MESSAGE_ROW, colour.colour, BLACK, texts_.message);
        clock_.pause(MESSAGE_FRAME);
        // The key that ends the animation stays pending.
        if (console_.keyboard().key_pending()) return;
    }
}

void Show::ShowCredits() {
    kit_.clear_area(1, 1, COLUMNS, ROWS, LIGHT_GREY, BLACK);
    kit_.write_centred(FIRST_CREDIT_ROW, LIGHT_MAGENTA, BLACK, texts_.credits[0]);
    kit_.write_centred(SECOND_CREDIT_ROW, LIGHT_CYAN, BLACK, texts_.credits[1]);
    kit_.place_cursor(1, ROWS);
    console_.set_text_colour(LIGHT_GREY);
}

}  // namespace launcher
