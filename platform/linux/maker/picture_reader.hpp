// The picture decoder on Linux, for kobalt-make title.
#pragma once

#include <memory>

#include "maker/title/picture_reader.hpp"

namespace maker_host {

std::unique_ptr<maker::title::PictureReader> make_picture_reader();

}  // namespace maker_host
