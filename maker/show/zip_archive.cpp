#include "maker/show/zip_archive.hpp"

#include <array>
#include <limits>

#include "maker/host.hpp"

namespace maker::show {
namespace {

constexpr std::array<std::uint32_t, 256> CRC_TABLE = [] {
    std::array<std::uint32_t, 256> table{};
    for (std::uint32_t n = 0; n < 256; ++n) {
        std::uint32_t c = n;
        for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
        table[n] = c;
    }
    return table;
}();

// 1 January 2000, 00:00, in DOS's date and time words.
constexpr std::uint16_t ZIP_TIME = 0;
constexpr std::uint16_t ZIP_DATE = ((2000 - 1980) << 9) | (1 << 5) | 1;
constexpr std::uint16_t VERSION_NEEDED = 10;            // stored entries
constexpr std::uint16_t VERSION_MADE_BY = 3 << 8 | 20;  // Unix, 2.0
constexpr std::uint16_t UTF8_NAMES = 1 << 11;

void put16(std::vector<std::uint8_t>& out, std::uint32_t value) {
    out.push_back(static_cast<std::uint8_t>(value));
    out.push_back(static_cast<std::uint8_t>(value >> 8));
}

void put32(std::vector<std::uint8_t>& out, std::uint32_t value) {
    put16(out, value & 0xFFFF);
    put16(out, value >> 16);
}

void put_text(std::vector<std::uint8_t>& out, const std::string& text) { out.insert(out.end(), text.begin(), text.end()); }

}  // namespace

std::uint32_t zip_crc32(std::span<const std::uint8_t> bytes) {
    std::uint32_t c = 0xFFFFFFFFu;
    for (const std::uint8_t b : bytes) c = CRC_TABLE[(c ^ b) & 0xFF] ^ (c >> 8);
    return c ^ 0xFFFFFFFFu;
}

std::vector<std::uint8_t> stored_zip(std::span<const ZipEntry> entries) {
    constexpr auto LIMIT = std::numeric_limits<std::uint32_t>::max();
    std::vector<std::uint8_t> out;
    std::vector<std::uint8_t> directory;
    for (const ZipEntry& entry : entries) {
        if (entry.bytes.size() >= LIMIT || out.size() >= LIMIT || entries.size() >= 0xFFFF)
            throw Refusal(entry.name + ": too big for a ZIP archive without its 64-bit extensions");
        const std::uint32_t crc = zip_crc32(entry.bytes);
        const auto size = static_cast<std::uint32_t>(entry.bytes.size());
        const auto offset = static_cast<std::uint32_t>(out.size());
        const auto name_length = static_cast<std::uint32_t>(entry.name.size());
        put32(out, 0x04034B50);
        for (const std::uint32_t field :
             {std::uint32_t{VERSION_NEEDED}, std::uint32_t{UTF8_NAMES}, 0u, std::uint32_t{ZIP_TIME}, std::uint32_t{ZIP_DATE}})
            put16(out, field);
        put32(out, crc);
        put32(out, size);
        put32(out, size);
        put16(out, name_length);
        put16(out, 0);
        put_text(out, entry.name);
        out.insert(out.end(), entry.bytes.begin(), entry.bytes.end());

        put32(directory, 0x02014B50);
        for (const std::uint32_t field : {std::uint32_t{VERSION_MADE_BY}, std::uint32_t{VERSION_NEEDED}, std::uint32_t{UTF8_NAMES}, 0u,
                                          std::uint32_t{ZIP_TIME}, std::uint32_t{ZIP_DATE}})
            put16(directory, field);
        put32(directory, crc);
        put32(directory, size);
        put32(directory, size);
        put16(directory, name_length);
        for (int i = 0; i < 4; ++i) put16(directory, 0);  // extra, comment, disk, internal attributes
        const std::uint32_t mode = 0100000u | (entry.executable ? 0755u : 0644u);
        put32(directory, mode << 16);
        put32(directory, offset);
        put_text(directory, entry.name);
    }
    if (out.size() + directory.size() >= LIMIT) throw Refusal("the archive is too big for ZIP without its 64-bit extensions");
    const auto directory_offset = static_cast<std::uint32_t>(out.size());
    const auto directory_size = static_cast<std::uint32_t>(directory.size());
    out.insert(out.end(), directory.begin(), directory.end());
    put32(out, 0x06054B50);
    put16(out, 0);
    put16(out, 0);
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put16(out, static_cast<std::uint32_t>(entries.size()));
    put32(out, directory_size);
    put32(out, directory_offset);
    put16(out, 0);
    return out;
}

}  // namespace maker::show
