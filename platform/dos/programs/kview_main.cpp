// KVIEW.EXE: the viewer on DOS, its screen on video memory and the BIOS,
// its text from DOS and kept in memory beyond its own segment.
#include <memory>
#include <optional>

#include "platform/dos_services/program_prefix.hpp"
#include "platform/dos_services/standard_output.hpp"
#include "platform/dos/services/break_check.hpp"
#include "platform/dos/services/dos_memory.hpp"
#include "platform/dos/services/program_prefix.hpp"
#include "platform/dos/services/runtime_stop.hpp"
#include "platform/dos/runtime/near_heap.hpp"
#include "platform/text_screen/console.hpp"
#include "platform/text_screen/host_screen.hpp"
#include "viewer/parameters.hpp"
#include "viewer/stop.hpp"
#include "viewer/view_document.hpp"

namespace dos {

void stop_with_heap_overflow() { stop_with_runtime_error(viewer::OUT_OF_MEMORY); }

}  // namespace dos

int main() {
    // The rest of memory holds the text's lines.
    dos::keep_only_program_segment();
    dos_services::set_command_tail(dos::tail_from_prefix());
    dos::break_check_off();

    const std::unique_ptr<text_screen::HostScreen> host = text_screen::open_host_screen({});
    text_screen::Console console(*host, *host);
    // The console starts in the colours of the cell under the cursor.
    const text_screen::CursorPosition at = host->cursor();
    console.set_attribute(host->cells().at(at.column, at.row).attribute);

    viewer::TextInput input;
    input.file_name = viewer::first_parameter(dos_services::command_tail().text());
    input.standard_input = 0;
    input.rules = viewer::TextRules::dos;
    if (viewer::ViewDocument(console, input) == viewer::ViewEnd::file_not_found) {
        dos_services::put("File not found");
        dos_services::new_line();
        return 0;
    }
    host->show();
    return 0;
}
