// kview: a full-screen pager for a text file, or for standard input.
#include <unistd.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>

#include "platform/dos_services/files.hpp"
#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos_services/runtime_error.hpp"
#include "platform/dos_services/standard_output.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/host_screen.hpp"
#include "viewer/parameters.hpp"
#include "viewer/stop.hpp"
#include "viewer/text_rules.hpp"
#include "viewer/view_document.hpp"

int main(int argc, char** argv) {
    // Standard output is a DOS device: a reader that goes away is not a failure.
    std::signal(SIGPIPE, SIG_IGN);
    // A closed standard input is an empty text, not the terminal that
    // would otherwise take its number.
    dos_services::keep_standard_handles_open();
    dos_services::set_command_tail(dos_services::make_command_tail(argc, argv));

    // The text rules are settled before the screen is taken, so that a bad
    // setting is said on the normal screen.
    const char* const text_setting = std::getenv("KVIEW_TEXT");
    const std::optional<viewer::TextRules> rules = viewer::text_rules_named(text_setting);
    if (!rules) {
        std::fprintf(stderr, "kview: KVIEW_TEXT must be \"dos\" (DOS's text rules) or unset, not \"%s\"\n", text_setting);
        return 1;
    }

    const std::optional<std::string_view> file_name = viewer::first_parameter(dos_services::command_tail().text());
    const bool text_typed_at_terminal = !file_name && ::isatty(0) == 1;

    // Keys come from the terminal, so the text may come from a pipe. Ctrl-C
    // is a key like any other (the break check is off). Text typed at the
    // terminal must not be taken by the question for the cursor.
    std::unique_ptr<text_screen::HostScreen> host;
    try {
        host = text_screen::open_host_screen(
            {.alternate_screen = true, .break_key_is_a_key = true, .ask_cursor_position = !text_typed_at_terminal});
    } catch (const text_screen::ScreenRefused& refused) {
        std::fprintf(stderr, "kview: %s\n", refused.what());
        return 1;
    }
    text_screen::Console console(*host, *host);
    // The console starts in the colours of the cell under the cursor.
    const text_screen::CursorPosition at = host->cursor();
    console.set_attribute(host->cells().at(at.column, at.row).attribute);

    viewer::TextInput input;
    input.file_name = file_name;
    input.standard_input = 0;
    input.standard_input_is_terminal = text_typed_at_terminal;
    input.rules = *rules;

    try {
        if (viewer::ViewDocument(console, input) == viewer::ViewEnd::file_not_found) {
            host.reset();
            dos_services::put("File not found");
            dos_services::new_line();
        }
        return 0;
    } catch (const dos_services::RuntimeStop& stop) {
        host.reset();  // the message belongs on the normal screen
        return dos_services::end_with_runtime_error(stop);
    } catch (const std::bad_alloc&) {
        host.reset();
        return dos_services::end_with_runtime_error(viewer::OUT_OF_MEMORY);
    } catch (const std::exception& failure) {
        // Whatever went wrong, the screen is given back first.
        host.reset();
        std::fprintf(stderr, "kview: %s\n", failure.what());
        return 1;
    }
}
