#include "launcher/title_picture.hpp"

namespace launcher {

const std::array<std::uint8_t, TITLE_PICTURE_SIZE> TITLE_PICTURE{{
#include "launcher/title_picture_bytes.inc"
}};

}  // namespace launcher
