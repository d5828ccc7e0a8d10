#pragma once
// The sound written to a file through libsndfile, as fast as it comes:
// FLAC when the name ends in .flac, WAV otherwise; 48 kHz, mono, 16-bit.
#include <memory>
#include <string>
#include <vector>

#include "platform/simulated_pc/audio_output.hpp"

struct sf_private_tag;

namespace sound_output {

class FileOutput final : public simulated_pc::AudioOutput {
public:
    // Creates or replaces the file; nullptr with `error` set when it cannot.
    static std::unique_ptr<FileOutput> create(const std::string& path, std::string& error);
    ~FileOutput() override;
    FileOutput(const FileOutput&) = delete;
    FileOutput& operator=(const FileOutput&) = delete;

    void write(std::span<const std::int16_t> samples) override;
    void drain() override;
    bool real_time() const override { return false; }
    std::string problem() const override { return error_; }

private:
    FileOutput(sf_private_tag* file, std::string path);
    void store();

    sf_private_tag* file_;
    std::string path_;
    std::vector<std::int16_t> held_;  // written in large pieces
    std::string error_;
};

}  // namespace sound_output
