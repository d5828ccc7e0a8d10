// Whole files on Linux, for the show maker.
#pragma once

#include "maker/host.hpp"

namespace maker_host {

class LinuxFiles final : public maker::Files {
public:
    std::vector<std::uint8_t> read_whole(const std::string& path) override;
    void write_whole(const std::string& path, std::span<const std::uint8_t> bytes) override;
    void check_writable(const std::string& path) override;
};

}  // namespace maker_host
