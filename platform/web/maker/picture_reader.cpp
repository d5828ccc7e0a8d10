#include "platform/web/maker/picture_reader.hpp"

#include "platform/picture_coding/picture_coding.hpp"

namespace maker_host {
namespace {

class WebPictureReader final : public maker::title::PictureReader {
public:
    maker::title::Picture read(std::span<const std::uint8_t> bytes, const std::string& name) override {
        return maker::title::picture_or_refusal(picture_coding::decode(bytes), name);
    }
};

}  // namespace

std::unique_ptr<maker::title::PictureReader> make_picture_reader() { return std::make_unique<WebPictureReader>(); }

}  // namespace maker_host
