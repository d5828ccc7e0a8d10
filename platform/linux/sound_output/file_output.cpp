#include "platform/linux/sound_output/file_output.hpp"

#include <sndfile.h>

#include <algorithm>
#include <cctype>

namespace sound_output {
namespace {

constexpr std::size_t HELD_SAMPLES = 1 << 16;

bool ends_in_flac(const std::string& path) {
    constexpr std::string_view SUFFIX = ".flac";
    if (path.size() < SUFFIX.size()) return false;
    return std::equal(SUFFIX.begin(), SUFFIX.end(), path.end() - static_cast<std::ptrdiff_t>(SUFFIX.size()),
                      [](char a, char b) { return a == std::tolower(static_cast<unsigned char>(b)); });
}

}  // namespace

std::unique_ptr<FileOutput> FileOutput::create(const std::string& path, std::string& error) {
    SF_INFO info{};
    info.samplerate = static_cast<int>(simulated_pc::OUTPUT_RATE_HZ);
    info.channels = 1;
    info.format = (ends_in_flac(path) ? SF_FORMAT_FLAC : SF_FORMAT_WAV) | SF_FORMAT_PCM_16;
    SNDFILE* file = sf_open(path.c_str(), SFM_WRITE, &info);
    if (file == nullptr) {
        // No handle exists after a failed open, so the null handle asks libsndfile for the reason
        // of that failure.
        error = "cannot write the sound file " + path + ": " + sf_strerror(nullptr);
        return nullptr;
    }
    // The header follows every write, so that a run cut short leaves a file
    // that holds what was written.
    sf_command(file, SFC_SET_UPDATE_HEADER_AUTO, nullptr, SF_TRUE);
    return std::unique_ptr<FileOutput>(new FileOutput(file, path));
}

FileOutput::FileOutput(sf_private_tag* file, std::string path) : file_(file), path_(std::move(path)) {
    held_.reserve(HELD_SAMPLES);
}

FileOutput::~FileOutput() {
    store();
    sf_close(file_);
}

void FileOutput::write(std::span<const std::int16_t> samples) {
    held_.insert(held_.end(), samples.begin(), samples.end());
    if (held_.size() >= HELD_SAMPLES) store();
}

void FileOutput::drain() {
    store();
    if (error_.empty() && sf_error(file_) != SF_ERR_NO_ERROR) error_ = "cannot write the sound file " + path_ + ": " + sf_strerror(file_);
}

void FileOutput::store() {
    if (held_.empty()) return;
    if (error_.empty()) {
        const auto count = static_cast<sf_count_t>(held_.size());
        if (sf_write_short(file_, held_.data(), count) != count) {
            error_ = "cannot write the sound file " + path_ + ": " + sf_strerror(file_);
        }
    }
    // Emptied after a failure too, or the held samples would grow for as long as sound keeps
    // coming.
    held_.clear();
}

}  // namespace sound_output
