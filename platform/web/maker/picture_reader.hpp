// The show maker's pictures on the page: the shared decoder
// (platform/picture_coding, stb_image), as the Linux home decodes them but
// WebP (which the Linux home reads with libwebp).
#pragma once

#include <memory>

#include "maker/title/picture_reader.hpp"

namespace maker_host {

std::unique_ptr<maker::title::PictureReader> make_picture_reader();

}  // namespace maker_host
