/*
 * Prints the condition's name, its reason if it has one, and the call trace from the innermost
 * frame outwards.
 */
#include "player/unhandled_report.hpp"

#include "platform/dos_services/standard_output.hpp"
#include "player/text_io.hpp"

namespace conditions {

void write_unhandled_report(const Raised& raised) {
    using text_io::integer_image;
    using text_io::new_line;
    using text_io::put;

    if (!dos_services::at_line_start()) new_line();
    const Condition& c = *raised.condition;
    if (c.family == Family::declared) {
        put("** Unhandled User Exception - ");
    } else {
        put("** Unhandled ");
    }
    put(c.name);
    new_line();
    // Declared conditions print no reason line, even when one was given.
    if (c.family != Family::declared && !raised.reason.text.empty()) {
        put(raised.reason.text);
        if (raised.reason.has_number) {
            // The value stands right after "= ", without the image's blank.
            put(integer_image(raised.reason.number).view().substr(raised.reason.number < 0 ? 0 : 1));
        }
        put(raised.reason.name);
        new_line();
    }
    const Trace& t = raised.trace;
    // Without frames there is nothing to list, and depth - 1 below would wrap round.
    if (t.depth == 0) return;
    put("On Line Number");
    put(integer_image(raised.line).view());
    put(" In ");
    put(t.frames[t.depth - 1].name);
    new_line();
    // A frame's call_line lies in its caller, hence the name from i - 1. With depth 3 the lines
    // name frames 2, 1 and 0.
    for (std::size_t i = t.depth - 1; i > 0; --i) {
        put("Called from line number");
        put(integer_image(t.frames[i].call_line).view());
        put(" In ");
        put(t.frames[i - 1].name);
        new_line();
    }
}

}  // namespace conditions
