// Standard output goes to the page, byte for byte; the page keeps it for
// the run (kobaltPage.output()) or sends it to the null device.
#include "platform/dos_services/standard_output.hpp"

#include "platform/web/page/page.hpp"

namespace dos_services {
namespace {
bool line_start = true;
}

void put(std::string_view text) {
    if (text.empty()) return;
    kobalt_page_output(text.data(), text.size());
    line_start = text.back() == '\n';
}

void new_line() { put(LINE_END); }

bool at_line_start() { return line_start; }

}  // namespace dos_services
