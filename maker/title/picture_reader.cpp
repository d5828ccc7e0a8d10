#include "maker/title/picture_reader.hpp"

#include <utility>

#include "maker/host.hpp"

namespace maker::title {

Picture picture_or_refusal(std::variant<picture_coding::Pixels, picture_coding::Failure> decoded, const std::string& name) {
    if (auto* failure = std::get_if<picture_coding::Failure>(&decoded)) throw Refusal(name + ": " + failure->reason);
    auto& pixels = std::get<picture_coding::Pixels>(decoded);
    return {pixels.width, pixels.height, std::move(pixels.rgb)};
}

}  // namespace maker::title
