// The program's own environment on DOS: the block whose segment DOS left at
// offset 2Ch of the program segment prefix, strings each ended by a zero
// byte, the list ended by an empty one.
#include <array>
#include <vector>

#include "platform/dos_services/environment.hpp"
#include "platform/dos/pc/far_memory.hpp"
#include "platform/dos/services/int21.hpp"
#include "platform/dos/services/process_environment.hpp"

namespace dos_services {
namespace {

// DOS keeps an environment below 32 KB; the launcher looks at its start,
// where COMSPEC stands.
constexpr std::uint16_t READ_LIMIT = 4096;
constexpr std::uint16_t ENVIRONMENT_OFFSET = 0x2C;

}  // namespace

std::string environment_value(std::string_view name) {
    std::vector<char> block(READ_LIMIT + 2, '\0');  // two zeros end the list whatever was read
    dos::copy_from_far(block.data(), {dos::environment_segment(), 0}, READ_LIMIT);
    std::vector<const char*> entries;
    for (std::size_t at = 0; at < READ_LIMIT && block[at] != '\0';) {
        entries.push_back(&block[at]);
        while (block[at] != '\0') ++at;
        ++at;
    }
    entries.push_back(nullptr);
    return environment_value(name, entries.data());
}

}  // namespace dos_services

dos::Segment dos::environment_segment() {
    // The prefix starts the program's own segment.
    std::uint16_t segment = 0;
    dos::copy_from_far(&segment, {dos::code_segment(), dos_services::ENVIRONMENT_OFFSET}, sizeof segment);
    return segment;
}
