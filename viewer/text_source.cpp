// What every hosted home's text source shares: the two ways a source is
// made, and a text already in memory. Each home reads a handle its own way
// (TextSource::of_handle, beside the home's kview).
#include <algorithm>
#include <cstring>
#include <string>

#include "viewer/text_source.hpp"

namespace viewer {
namespace {

// A copy of a text that was in memory.
class MemoryBytes final : public TextBytes {
public:
    explicit MemoryBytes(std::string_view text) : text_(text) {}

    BytesRead read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override {
        if (offset >= text_.size()) return {};
        const std::size_t n = std::min<std::size_t>(out.size(), text_.size() - static_cast<std::size_t>(offset));
        std::memcpy(out.data(), text_.data() + offset, n);
        return {n, 0};
    }

private:
    std::string text_;
};

}  // namespace

TextSource::TextSource(Reader reader, Options options) : reader_(std::move(reader)), options_(options) {}

TextSource::TextSource(std::unique_ptr<TextBytes> bytes, std::uint64_t start, Options options)
    : bytes_(std::move(bytes)), start_(start), options_(options) {}

TextSource TextSource::of_text(std::string_view text, Options options) {
    return TextSource(std::make_unique<MemoryBytes>(text), 0, options);
}

}  // namespace viewer
