#pragma once
// A text read line by line, by the rules the viewer relies on: a carriage
// return ends a line and a line feed directly after it is skipped; Ctrl-Z
// or the physical end ends the text; a line feed anywhere else is an
// ordinary character.
#include <array>
#include <cstdint>
#include <functional>
#include <span>
#include <string_view>

#include "platform/dos/files.hpp"

namespace viewer {

struct TextSourceOptions {
    // Typed at the terminal, a line ends with the line feed that Enter
    // gives there.
    bool line_feed_ends_line = false;
};

class TextSource {
public:
    // Fills the buffer and gives the count of bytes, 0 at the end; throws
    // RunStop on a read failure.
    using Reader = std::function<std::size_t(std::span<std::uint8_t> buffer)>;

    using Options = TextSourceOptions;

    TextSource(Reader reader, Options options);
    static TextSource of_handle(dos::Handle handle, Options options = {});
    // A text already in memory; `text` must outlive the source.
    static TextSource of_text(std::string_view text);

    bool ended();
    // Up to `line.size()` characters of the current line; the count read.
    std::size_t read_line(std::span<char> line);
    // On to the start of the next line, past whatever is left of this one.
    void skip_line();

private:
    static constexpr std::uint8_t CR = 0x0D;
    static constexpr std::uint8_t LF = 0x0A;
    static constexpr std::uint8_t CTRL_Z = 0x1A;

    // The byte at the read position, refilling the buffer; false at the physical end.
    bool peek(std::uint8_t& byte);
    bool line_end(std::uint8_t byte) const { return byte == CR || (byte == LF && options_.line_feed_ends_line); }

    Reader reader_;
    Options options_;
    std::array<std::uint8_t, 64 * 1024> buffer_{};
    std::size_t position_ = 0;
    std::size_t filled_ = 0;
    bool physical_end_ = false;
};

}  // namespace viewer
