// The home's sound reader and resampler, as the clip command sees them.
#pragma once

namespace maker::clip {

class SoundReader {
public:
    virtual ~SoundReader() = default;
};

}  // namespace maker::clip
