#pragma once
// A loaded text's bytes, read again where a line is shown or searched: the
// file where it lies, or the copy kept of a text that cannot be read twice.
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "platform/dos_services/error_codes.hpp"

namespace viewer {

struct BytesRead {
    std::size_t count = 0;
    dos_services::ErrorCode failure = 0;  // 0: none
};

class TextBytes {
public:
    virtual ~TextBytes() = default;
    // Up to `out.size()` bytes from `offset`: fewer where the text ends
    // (now, which for a file may be earlier than when it was loaded).
    virtual BytesRead read_at(std::uint64_t offset, std::span<std::uint8_t> out) const = 0;
};

// A text read from a pipe or a terminal, kept as read in blocks of 1 MB
// that are never moved, so it takes little more than its own size.
class KeptText final : public TextBytes {
public:
    // Room behind the kept bytes, at least one byte.
    std::span<std::uint8_t> room();
    // The first `count` bytes of the room are kept.
    void keep(std::size_t count) { size_ += count; }

    BytesRead read_at(std::uint64_t offset, std::span<std::uint8_t> out) const override;

private:
    static constexpr std::size_t BLOCK_SIZE = std::size_t{1} << 20;

    std::vector<std::unique_ptr<std::uint8_t[]>> blocks_;
    std::uint64_t size_ = 0;
};

}  // namespace viewer
