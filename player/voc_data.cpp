/*
 * Names the packing kinds for output.
 */
#include "player/voc_data.hpp"

#include "player/conditions.hpp"

namespace VOC_DATA {

std::string_view name_of(PACK_KIND pack) {
    constexpr std::array<std::string_view, 4> names{"UNPACKED", "HALVED", "THIRDS", "QUARTERED"};
    // The mask keeps the index inside the table: 5 would give HALVED.
    return names[static_cast<std::size_t>(pack) & 3];
}

void initialise(std::source_location call) { const conditions::Frame frame{"VOC_DATA", call}; }

}  // namespace VOC_DATA
