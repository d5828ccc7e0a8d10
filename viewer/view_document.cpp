#include "viewer/view_document.hpp"

#include <optional>
#include <string>

#include "platform/dos_services/files.hpp"
#include "viewer/read_command.hpp"
#include "viewer/stop.hpp"

namespace viewer {
namespace {

struct ScreenSave {
    std::array<text_screen::Row, WINDOW_ROWS> rows;
    text_screen::CursorPosition cursor;
};

// Memory that runs out stops the viewer with HEAP_OVERFLOW: on the PC at
// once; on a hosted home std::bad_alloc reaches main, which says so.
Document load(TextSource&& source) { return LoadDocument(source); }

struct OpenFile {
    dos_services::Handle handle;
    explicit OpenFile(dos_services::Handle h) : handle(h) {}
    OpenFile(const OpenFile&) = delete;
    OpenFile& operator=(const OpenFile&) = delete;
    ~OpenFile() { dos_services::close(handle); }
};

void carry_out(Viewer& viewer, Command command) {
    switch (command) {
        case Command::page_back: viewer.PageBack(); break;
        case Command::page_forward: viewer.PageForward(); break;
        case Command::line_back: viewer.LineBack(); break;
        case Command::line_forward: viewer.LineForward(); break;
        case Command::first_page: viewer.FirstPage(); break;
        case Command::last_page: viewer.LastPage(); break;
        case Command::go_to_page: viewer.GoToPage(); break;
        case Command::find: viewer.Find(); break;
        case Command::find_next: viewer.FindNext(); break;
        case Command::quit:
        case Command::no_command: break;
    }
}

}  // namespace

void CommandLoop(text_screen::Console& console, Viewer& viewer) {
    for (;;) {
        const Command command = ReadCommand(console);
        // A message stays on the status line until the next key.
        if (viewer.HelpPending()) {
            viewer.ShowHelp();
            viewer.ClearHelpPending();
        }
        if (command == Command::quit) return;
        carry_out(viewer, command);
    }
}

ViewEnd ViewDocument(text_screen::Console& console, const TextInput& input) {
    text_screen::TextScreen& text_screen = console.screen();
    ScreenSave save;
    for (int r = 1; r <= WINDOW_ROWS; ++r) save.rows[static_cast<std::size_t>(r - 1)] = text_screen.cells().row(r);
    save.cursor = text_screen.cursor();

    // A file named on the command line stays open while it is shown: its
    // lines are read from it where they are needed.
    std::optional<OpenFile> file;
    std::string status_name;
    Document document;
    if (input.file_name) {
        // Opened under the name as given (names tell capitals from small
        // letters here); the status line shows it in capitals.
        const std::string name(*input.file_name);
        const dos_services::Answer opened = dos_services::open_file(name.c_str(), dos_services::Access::read_only);
        if (opened.carry) return ViewEnd::file_not_found;
        file.emplace(opened.value);
        document = load(TextSource::of_handle(file->handle, options_for(input.rules, false)));
        status_name = StatusName(name, input.rules);
    } else {
        document = load(TextSource::of_handle(input.standard_input,
                                              options_for(input.rules, input.standard_input_is_terminal)));
    }

    Viewer viewer(console, document, status_name);
    viewer.WriteStatusLine();
    viewer.ShowWindow(viewer.TopLine());

    CommandLoop(console, viewer);

    console.set_text_colour(text_screen::LIGHT_GREY);
    console.set_background_colour(text_screen::BLACK);
    console.clear_screen();
    for (int r = 1; r <= WINDOW_ROWS; ++r) text_screen.cells().row(r) = save.rows[static_cast<std::size_t>(r - 1)];
    text_screen.place_cursor(save.cursor.column, save.cursor.row);
    return ViewEnd::quit;
}

}  // namespace viewer
