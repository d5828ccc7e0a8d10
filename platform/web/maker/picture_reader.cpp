#include "platform/web/maker/picture_reader.hpp"

#include <variant>

#include "maker/host.hpp"
#include "platform/picture_coding/picture_coding.hpp"

namespace maker_host {
namespace {

class WebPictureReader final : public maker::title::PictureReader {
public:
    maker::title::Picture read(std::span<const std::uint8_t> bytes, const std::string& name) override {
        auto decoded = picture_coding::decode(bytes);
        if (auto* failure = std::get_if<picture_coding::Failure>(&decoded)) throw maker::Refusal(name + ": " + failure->reason);
        auto& pixels = std::get<picture_coding::Pixels>(decoded);
        return {pixels.width, pixels.height, std::move(pixels.rgb)};
    }
};

}  // namespace

std::unique_ptr<maker::title::PictureReader> make_picture_reader() { return std::make_unique<WebPictureReader>(); }

}  // namespace maker_host
