#include "maker/show/show_block_writer.hpp"

#include <algorithm>

#include "maker/host.hpp"

namespace maker::show {

std::size_t find_show_block(std::span<const std::uint8_t> bytes, const std::string& program) {
    const auto mark = launcher::show_block_mark();
    const auto first = std::search(bytes.begin(), bytes.end(), mark.begin(), mark.end());
    if (first == bytes.end()) throw Refusal(program + ": no show block in it (not a launcher this maker can fill)");
    if (std::search(first + 1, bytes.end(), mark.begin(), mark.end()) != bytes.end())
        throw Refusal(program + ": two show blocks in it (which one is the show is not known)");
    const auto at = static_cast<std::size_t>(first - bytes.begin());
    if (bytes.size() - at < launcher::SHOW_BLOCK_SIZE) throw Refusal(program + ": its show block is cut short");
    const std::span<const std::uint8_t, launcher::SHOW_BLOCK_SIZE> block(bytes.data() + at, launcher::SHOW_BLOCK_SIZE);
    const launcher::ShowBlockFault fault = launcher::check_show_block(block);
    if (fault != launcher::ShowBlockFault::none)
        throw Refusal(program + ": its show block is damaged: " + std::string(launcher::show_block_fault_text(fault)));
    return at;
}

std::vector<std::uint8_t> with_show_block(std::span<const std::uint8_t> bytes, const launcher::ShowBlockBytes& block,
                                          const std::string& program) {
    const std::size_t at = find_show_block(bytes, program);
    std::vector<std::uint8_t> out(bytes.begin(), bytes.end());
    std::copy(block.begin(), block.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
    return out;
}

}  // namespace maker::show
