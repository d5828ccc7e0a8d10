// A ZIP archive of stored (uncompressed) entries, made in memory: what
// `unzip` and every other ZIP reader opens. The same files give the same
// bytes (a fixed time stamp, no extra fields).
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <vector>

namespace maker::show {

struct ZipEntry {
    std::string name;  // with '/' between folders
    std::span<const std::uint8_t> bytes;
    bool executable = false;  // kept as a Unix mode for unzip
};

// The archive; a Refusal when it would need the ZIP64 extensions (4 GB).
std::vector<std::uint8_t> stored_zip(std::span<const ZipEntry> entries);

// The CRC-32 that ZIP keeps for each entry.
std::uint32_t zip_crc32(std::span<const std::uint8_t> bytes);

}  // namespace maker::show
