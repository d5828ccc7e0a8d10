#pragma once
// COMMAND_LINE: the command tail split into parameters at spaces only.
#include <array>
#include <cstdint>
#include <source_location>
#include <string_view>

namespace COMMAND_LINE {

// A parameter as typed, held in a buffer as large as the tail itself.
class PARAMETER_TEXT {
public:
    PARAMETER_TEXT() = default;
    explicit PARAMETER_TEXT(std::string_view text);
    std::string_view view() const { return {chars_.data(), length_}; }

private:
    std::array<char, 128> chars_{};
    std::size_t length_ = 0;
};

using Here = std::source_location;

int PARAMETER_COUNT(Here call = Here::current());
PARAMETER_TEXT PARAMETER(int N, Here call = Here::current());

void initialise(Here call = Here::current());

}  // namespace COMMAND_LINE
