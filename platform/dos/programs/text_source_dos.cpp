// A text on DOS is read once, from start to end, through its handle
// (function 3Fh): the viewer keeps its lines in memory as it reads them.
#include <algorithm>

#include "platform/dos/services/runtime_stop.hpp"
#include "viewer/stop.hpp"
#include "viewer/text_source.hpp"

namespace viewer {

TextSource::TextSource(Reader reader, Options options) : reader_(std::move(reader)), options_(options) {}

TextSource TextSource::of_handle(dos_services::Handle handle, Options options) {
    return TextSource(
        [handle](std::span<std::uint8_t> buffer) -> std::size_t {
            const auto count = static_cast<std::uint16_t>(std::min<std::size_t>(buffer.size(), 0xFFFF));
            const dos_services::Answer answer = dos_services::read(handle, buffer.data(), count);
            if (answer.carry) dos::stop_with_runtime_error({answer.value, READ_TEXT_AT});
            return answer.value;
        },
        options);
}

}  // namespace viewer
