#include "platform/linux/maker/sound_reader.hpp"

namespace maker_host {
namespace {

class LinuxSoundReader final : public maker::clip::SoundReader {};

}  // namespace

std::unique_ptr<maker::clip::SoundReader> make_sound_reader() { return std::make_unique<LinuxSoundReader>(); }

}  // namespace maker_host
