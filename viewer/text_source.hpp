#pragma once
// Where a text comes from, and how its bytes are read: a carriage return
// ends a line and a line feed directly after it is skipped; Ctrl-Z or the
// physical end ends the text; a line feed anywhere else is an ordinary
// character unless the options make it a line end too.
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string_view>

#include "platform/dos_services/files.hpp"
#include "viewer/text_bytes.hpp"
#include "viewer/text_rules.hpp"

namespace viewer {

struct TextSourceOptions {
    // A line feed alone ends a line: under the host's rules, and for a
    // text typed at the terminal, where Enter gives one.
    bool line_feed_ends_line = false;
    // A text that is UTF-8 with a multi-byte sequence is decoded.
    bool decode_utf8 = false;
};

// The options by which `rules` read a text.
constexpr TextSourceOptions options_for(TextRules rules, bool typed_at_terminal) {
    return {.line_feed_ends_line = rules == TextRules::host || typed_at_terminal,
            .decode_utf8 = rules == TextRules::host};
}

class TextSource {
public:
    // Fills the buffer and gives the count of bytes, 0 at the end; throws
    // dos_services::RuntimeStop on a read failure.
    using Reader = std::function<std::size_t(std::span<std::uint8_t> buffer)>;

    using Options = TextSourceOptions;

    // A text read once from start to end, and kept as read.
    TextSource(Reader reader, Options options);
    // A file is read again where its lines are needed; a pipe, a terminal
    // or a device is read once and kept.
    static TextSource of_handle(dos_services::Handle handle, Options options = {});
    // A text already in memory, copied.
    static TextSource of_text(std::string_view text, Options options = {});

    const Options& options() const { return options_; }
    // The bytes of a text that can be read where it lies, once; none for
    // one that must be kept as it is read.
    std::unique_ptr<TextBytes> take_bytes() { return std::move(bytes_); }
    // Where the text starts among those bytes.
    std::uint64_t start() const { return start_; }
    std::size_t read(std::span<std::uint8_t> buffer) { return reader_(buffer); }

private:
    TextSource(std::unique_ptr<TextBytes> bytes, std::uint64_t start, Options options);

    Reader reader_;
    std::unique_ptr<TextBytes> bytes_;
    std::uint64_t start_ = 0;
    Options options_;
};

}  // namespace viewer
