#include "maker/title/bin_format.hpp"

#include "maker/host.hpp"
#include "maker/title/sauce.hpp"
#include "platform/text_screen/cell.hpp"

namespace maker::title {

ArtistScreen read_bin(std::span<const std::uint8_t> bytes, const std::string& name) {
    constexpr std::size_t ROW_BYTES = text_screen::COLUMNS * 2;
    std::size_t size = bytes.size();
    if (const auto sauce = find_sauce(bytes)) {
        if (sauce->data_type == SAUCE_BINARY_TEXT && sauce->file_type != 0 && sauce->file_type * 2 != text_screen::COLUMNS) {
            throw Refusal(name + ": is " + std::to_string(sauce->file_type * 2) +
                          " columns wide (its SAUCE record says so); a title screen is 80");
        }
        size = sauce->content_size;
    }
    if (size == 0) throw Refusal(name + ": holds no cells");
    if (size % ROW_BYTES != 0) {
        throw Refusal(name + ": is " + std::to_string(size) +
                      " bytes, not whole rows of 80 cells (160 bytes a row; a full screen is 4000)");
    }
    return screen_of_rows({bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(size)},
                          static_cast<int>(size / ROW_BYTES), name);
}

std::vector<std::uint8_t> bin_bytes(const Screen& screen) { return {screen.begin(), screen.end()}; }

}  // namespace maker::title
