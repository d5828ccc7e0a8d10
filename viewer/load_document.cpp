// Loading on a host with memory to spare: only where each line starts is
// kept, and the lines are read from the text's bytes where they are shown.
#include "viewer/document.hpp"
#include "viewer/indexed_lines.hpp"
#include "viewer/line_scanner.hpp"
#include "viewer/stop.hpp"

namespace viewer {
namespace {

// Reads of 64 kB: larger ones cost more than they save in calls.
constexpr std::size_t READ_BLOCK = std::size_t{1} << 16;

}  // namespace

Document LoadDocument(TextSource& source) {
    LineScanner scanner({source.options().line_feed_ends_line, source.options().decode_utf8});
    std::unique_ptr<TextBytes> bytes = source.take_bytes();
    std::uint64_t offset = source.start();
    if (bytes) {
        // Read where it lies: only where the lines start is kept.
        const auto buffer = std::make_unique_for_overwrite<std::uint8_t[]>(READ_BLOCK);
        for (;;) {
            const BytesRead read = bytes->read_at(offset, {buffer.get(), READ_BLOCK});
            if (read.failure != 0) throw dos_services::RuntimeStop{read.failure, READ_TEXT_AT};
            if (read.count == 0) break;
            const bool more = scanner.scan(offset, {buffer.get(), read.count});
            offset += read.count;
            if (!more) break;
        }
    } else {
        auto kept = std::make_unique<KeptText>();
        for (;;) {
            const std::span<std::uint8_t> room = kept->room();
            const std::size_t count = source.read(room);
            if (count == 0) break;
            kept->keep(count);
            const bool more = scanner.scan(offset, room.first(count));
            offset += count;
            if (!more) break;
        }
        bytes = std::move(kept);
    }
    return DocumentOf(std::make_unique<IndexedLines>(std::move(bytes), scanner.finish(offset)));
}

}  // namespace viewer
