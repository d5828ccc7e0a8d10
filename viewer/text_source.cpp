#include "viewer/text_source.hpp"

#include <unistd.h>

#include <algorithm>
#include <cstring>

#include "viewer/stop.hpp"

namespace viewer {

TextSource::TextSource(Reader reader, Options options) : reader_(std::move(reader)), options_(options) {}

TextSource TextSource::of_handle(dos::Handle handle, Options options) {
    return TextSource(
        [handle, terminal = ::isatty(handle) == 1, at_end = false](std::span<std::uint8_t> buffer) mutable -> std::size_t {
            // A terminal's end (Ctrl-D) holds for that one read, so after a
            // short read the next is never made there. Elsewhere a short read
            // can also be a failure after some bytes, which the next read reports.
            if (at_end) return 0;
            const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(buffer.size(), 0xFFFF));
            const dos::Answer answer = dos::read(handle, buffer.data(), count);
            if (answer.carry) throw RunStop{answer.value, READ_TEXT_AT};
            at_end = terminal && answer.value < count;
            return answer.value;
        },
        options);
}

TextSource TextSource::of_text(std::string_view text) {
    return TextSource(
        [text, offset = std::size_t{0}](std::span<std::uint8_t> buffer) mutable {
            const std::size_t n = std::min(buffer.size(), text.size() - offset);
            std::memcpy(buffer.data(), text.data() + offset, n);
            offset += n;
            return n;
        },
        {});
}

bool TextSource::peek(std::uint8_t& byte) {
    if (position_ == filled_) {
        if (physical_end_) return false;
        filled_ = reader_(buffer_);
        position_ = 0;
        if (filled_ == 0) {
            physical_end_ = true;
            return false;
        }
    }
    byte = buffer_[position_];
    return true;
}

bool TextSource::ended() {
    std::uint8_t byte = 0;
    return !peek(byte) || byte == CTRL_Z;
}

std::size_t TextSource::read_line(std::span<char> line) {
    std::size_t count = 0;
    std::uint8_t byte = 0;
    while (count < line.size() && peek(byte) && byte != CTRL_Z && !line_end(byte)) {
        // Take the run of ordinary bytes in the buffer at once.
        const std::size_t room = std::min(line.size() - count, filled_ - position_);
        std::size_t n = 0;
        while (n < room) {
            const std::uint8_t b = buffer_[position_ + n];
            if (b == CTRL_Z || line_end(b)) break;
            line[count + n] = static_cast<char>(b);
            ++n;
        }
        count += n;
        position_ += n;
    }
    return count;
}

void TextSource::skip_line() {
    std::uint8_t byte = 0;
    while (peek(byte)) {
        if (byte == CTRL_Z) return;
        ++position_;
        if (line_end(byte)) {
            if (byte == CR && peek(byte) && byte == LF) ++position_;
            return;
        }
    }
}

}  // namespace viewer
