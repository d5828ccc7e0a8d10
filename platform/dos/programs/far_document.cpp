// Loading on DOS: the text read once, line by line by DOS's rules, each
// line with its tabs expanded kept in memory beyond the program's segment
// (FarLineTable). Memory that runs out stops the viewer with run-time
// error 203.
#include <array>

#include "platform/dos/services/runtime_stop.hpp"
#include "platform/dos/programs/far_line_table.hpp"
#include "viewer/document.hpp"
#include "viewer/stop.hpp"

namespace viewer {
namespace {

constexpr std::size_t READ_BLOCK = 1024;

// The line being read: at most its first 80 characters are kept.
class LineReader {
public:
    explicit LineReader(dos::FarLineTable& table) : table_(table) {}

    // False when the text has ended (Ctrl-Z).
    bool take(std::uint8_t byte, bool line_feed_ends_line) {
        if (after_carriage_return_) {
            after_carriage_return_ = false;
            if (byte == LF) return true;
        }
        if (byte == CTRL_Z) return false;
        open_ = true;
        if (byte == CR || (byte == LF && line_feed_ends_line)) {
            end_line();
            after_carriage_return_ = byte == CR;
        } else if (length_ < raw_.size()) {
            raw_[length_++] = static_cast<char>(byte);
        }
        return true;
    }

    // A last line without its line end is a line too.
    void finish() {
        if (open_) end_line();
    }

private:
    void end_line() {
        std::array<char, LINE_LENGTH> cells{};
        const std::size_t length = ExpandTabs({raw_.data(), length_}, cells);
        if (!table_.append({cells.data(), length})) dos::stop_with_runtime_error(OUT_OF_MEMORY);
        length_ = 0;
        open_ = false;
    }

    dos::FarLineTable& table_;
    std::array<char, LINE_LENGTH> raw_{};
    std::size_t length_ = 0;
    bool open_ = false;
    bool after_carriage_return_ = false;
};

}  // namespace

Document LoadDocument(TextSource& source) {
    auto table = std::make_unique<dos::FarLineTable>();
    LineReader reader(*table);
    std::array<std::uint8_t, READ_BLOCK> block{};
    const bool line_feed_ends_line = source.options().line_feed_ends_line;
    for (bool more = true; more;) {
        const std::size_t count = source.read(block);
        if (count == 0) break;
        for (std::size_t i = 0; i < count && more; ++i) more = reader.take(block[i], line_feed_ends_line);
    }
    reader.finish();
    return DocumentOf(std::move(table));
}

}  // namespace viewer
