#include "maker/title/sauce.hpp"

#include <algorithm>

#include "platform/text_screen/cell.hpp"

namespace maker::title {
namespace {

constexpr std::size_t COMMENT_LINE = 64;
constexpr std::string_view SAUCE_ID = "SAUCE";
constexpr std::string_view COMMENT_ID = "COMNT";
constexpr std::uint8_t LETTER_SPACING_9 = 0x04;  // flags bits 1-2: 10b

// Offsets of the record's fields.
constexpr std::size_t DATA_TYPE = 94, FILE_TYPE = 95, TINFO1 = 96, TINFO2 = 98, COMMENTS = 104, FLAGS = 105,
                      FONT = 106, FONT_SIZE = 22, TITLE = 7, TITLE_SIZE = 35, FILE_SIZE = 90;

bool starts_with(std::span<const std::uint8_t> bytes, std::string_view id) {
    return bytes.size() >= id.size() && std::equal(id.begin(), id.end(), bytes.begin());
}

std::uint16_t word_at(std::span<const std::uint8_t> bytes, std::size_t at) {
    return static_cast<std::uint16_t>(bytes[at] | (bytes[at + 1] << 8));
}

}  // namespace

std::optional<Sauce> find_sauce(std::span<const std::uint8_t> bytes) {
    if (bytes.size() < SAUCE_SIZE) return std::nullopt;
    const auto record = bytes.subspan(bytes.size() - SAUCE_SIZE);
    if (!starts_with(record, SAUCE_ID)) return std::nullopt;
    Sauce sauce;
    sauce.data_type = record[DATA_TYPE];
    sauce.file_type = record[FILE_TYPE];
    sauce.width = word_at(record, TINFO1);
    sauce.height = word_at(record, TINFO2);
    sauce.flags = record[FLAGS];
    const auto font = record.subspan(FONT, FONT_SIZE);
    sauce.font.assign(font.begin(), std::find(font.begin(), font.end(), 0));
    std::size_t content = bytes.size() - SAUCE_SIZE;
    const std::size_t comment_size = COMMENT_ID.size() + COMMENT_LINE * record[COMMENTS];
    if (record[COMMENTS] != 0 && content >= comment_size && starts_with(bytes.subspan(content - comment_size), COMMENT_ID)) {
        content -= comment_size;
    }
    if (content > 0 && bytes[content - 1] == END_OF_FILE) --content;
    sauce.content_size = content;
    return sauce;
}

std::vector<std::uint8_t> ansi_screen_sauce(std::string_view title, std::size_t content_size) {
    std::vector<std::uint8_t> out{END_OF_FILE};
    std::vector<std::uint8_t> record(SAUCE_SIZE, ' ');
    std::copy(SAUCE_ID.begin(), SAUCE_ID.end(), record.begin());
    record[5] = '0';
    record[6] = '0';
    const std::size_t title_length = std::min(title.size(), TITLE_SIZE);
    std::transform(title.begin(), title.begin() + static_cast<std::ptrdiff_t>(title_length), record.begin() + TITLE,
                   [](char c) { return c >= 0x20 && c < 0x7F ? static_cast<std::uint8_t>(c) : std::uint8_t{'?'}; });
    // The date (CCYYMMDD) is left blank: the same screen makes the same file.
    const auto size = static_cast<std::uint32_t>(content_size);
    for (int i = 0; i < 4; ++i) record[FILE_SIZE + static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(size >> (8 * i));
    std::fill(record.begin() + DATA_TYPE, record.end(), 0);
    record[DATA_TYPE] = SAUCE_CHARACTER;
    record[FILE_TYPE] = SAUCE_ANSI;
    record[TINFO1] = text_screen::COLUMNS;
    record[TINFO2] = text_screen::ROWS;
    record[FLAGS] = LETTER_SPACING_9;
    constexpr std::string_view FONT_NAME = "IBM VGA";
    std::copy(FONT_NAME.begin(), FONT_NAME.end(), record.begin() + FONT);
    out.insert(out.end(), record.begin(), record.end());
    return out;
}

}  // namespace maker::title
