// The home's picture decoder, as the title command sees it.
#pragma once

namespace maker::title {

class PictureReader {
public:
    virtual ~PictureReader() = default;
};

}  // namespace maker::title
