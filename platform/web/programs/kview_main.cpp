// kview on the page: a full-screen pager for a text file of its folder.
#include <cstdlib>
#include <exception>
#include <memory>
#include <new>
#include <optional>
#include <string>

#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos_services/runtime_error.hpp"
#include "platform/dos_services/standard_output.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/host_screen.hpp"
#include "viewer/parameters.hpp"
#include "viewer/stop.hpp"
#include "viewer/text_rules.hpp"
#include "viewer/view_document.hpp"

namespace {

void say(const std::string& line) {
    dos_services::put("kview: " + line);
    dos_services::new_line();
}

int run(int argc, char** argv) {
    dos_services::set_command_tail(dos_services::make_command_tail(argc, argv));

    const char* const text_setting = std::getenv("KVIEW_TEXT");
    const std::optional<viewer::TextRules> rules = viewer::text_rules_named(text_setting);
    if (!rules) {
        say("KVIEW_TEXT must be \"dos\" (DOS's text rules) or unset, not \"" + std::string(text_setting) + "\"");
        return 1;
    }

    // The page is the keyboard; Ctrl-C is a key like any other.
    std::unique_ptr<text_screen::HostScreen> host =
        text_screen::open_host_screen({.alternate_screen = true, .break_key_is_a_key = true, .ask_cursor_position = false});
    text_screen::Console console(*host, *host);
    const text_screen::CursorPosition at = host->cursor();
    console.set_attribute(host->cells().at(at.column, at.row).attribute);

    viewer::TextInput input;
    input.file_name = viewer::first_parameter(dos_services::command_tail().text());
    // Without a file the text is standard input: the page gives an empty one.
    input.standard_input = 0;
    input.standard_input_is_terminal = false;
    input.rules = *rules;

    try {
        if (viewer::ViewDocument(console, input) == viewer::ViewEnd::file_not_found) {
            host->show();
            dos_services::put("File not found");
            dos_services::new_line();
        }
        return 0;
    } catch (const dos_services::RuntimeStop& stop) {
        return dos_services::end_with_runtime_error(stop);
    } catch (const std::bad_alloc&) {
        return dos_services::end_with_runtime_error(viewer::OUT_OF_MEMORY);
    } catch (const std::exception& failure) {
        say(failure.what());
        return 1;
    }
}

}  // namespace

// A main that was suspended returns to nobody: the run ends by exit, with
// everything of run() already destroyed.
int main(int argc, char** argv) { std::exit(run(argc, argv)); }
