#pragma once
// The whole run of the viewer on a console: the user's screen saved, the
// document loaded, the window and status line shown, the command loop,
// and the user's screen given back on Esc.
#include <optional>
#include <string_view>

#include "platform/dos_services/files.hpp"
#include "platform/text_screen/console.hpp"
#include "viewer/text_source.hpp"
#include "viewer/viewer.hpp"

namespace viewer {

enum class ViewEnd {
    quit,            // the user's screen is back
    file_not_found,  // nothing on the screen has changed
};

struct TextInput {
    // The first parameter, or nothing to read `standard_input`.
    std::optional<std::string_view> file_name;
    dos_services::Handle standard_input = 0;
    // Typed at the terminal, a line also ends with the line feed of Enter.
    bool standard_input_is_terminal = false;
    TextRules rules = TextRules::dos;
};

// Reads commands and carries them out until Quit; the help text comes back
// on the key after a message.
void CommandLoop(text_screen::Console& console, Viewer& viewer);

// Stops the program when the text cannot be read or stored: on a hosted
// home it throws dos_services::RuntimeStop (std::bad_alloc for memory).
ViewEnd ViewDocument(text_screen::Console& console, const TextInput& input);

}  // namespace viewer
