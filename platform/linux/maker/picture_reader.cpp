#include "platform/linux/maker/picture_reader.hpp"

namespace maker_host {
namespace {

class LinuxPictureReader final : public maker::title::PictureReader {};

}  // namespace

std::unique_ptr<maker::title::PictureReader> make_picture_reader() { return std::make_unique<LinuxPictureReader>(); }

}  // namespace maker_host
