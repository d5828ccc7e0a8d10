// The home's picture decoder, as the title command sees it.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <variant>

#include "maker/title/picture.hpp"
#include "platform/picture_coding/picture_coding.hpp"

namespace maker::title {

class PictureReader {
public:
    virtual ~PictureReader() = default;
    // The picture a file's bytes hold, any transparency composed on black.
    // A Refusal (maker/host.hpp) naming `name` and the fault when the bytes
    // are no picture the home reads, are damaged, or are larger than the
    // decoder takes (platform/picture_coding: sides of at most 16384 pixels,
    // at most 64 Mpixel), which is checked against the file's header before
    // any pixel is allocated.
    virtual Picture read(std::span<const std::uint8_t> bytes, const std::string& name) = 0;
};

// What a home's reader gives for the decoder's result: its pixels as the
// picture, or a Refusal naming `name` and the decoder's reason.
Picture picture_or_refusal(std::variant<picture_coding::Pixels, picture_coding::Failure> decoded, const std::string& name);

}  // namespace maker::title
