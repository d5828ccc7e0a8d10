#include "launcher/show_block.hpp"
#include "platform/dos_services/standard_output.hpp"

namespace launcher {

int stop_on_damaged_block(ShowBlockFault fault) {
    dos_services::put("kobalt: ");
    dos_services::put(SHOW_BLOCK_DAMAGED);
    dos_services::put(": ");
    dos_services::put(show_block_fault_text(fault));
    dos_services::new_line();
    return SHOW_BLOCK_DAMAGED_EXIT;
}

}  // namespace launcher
