#pragma once
// Environment lookup as DOS programs do it on their environment block.
#include <string>
#include <string_view>

namespace dos_services {

inline constexpr std::size_t ENVIRONMENT_NAME_LIMIT = 31;
inline constexpr std::size_t ENVIRONMENT_VALUE_LIMIT = 255;

// The name is put in capitals (a to z only) and cut to 31 characters; the
// first entry that begins with it and "=" gives the value, cut to 255
// characters. No match gives an empty string. So a name asked for in lower
// case finds the entry in capitals, and an entry written in lower case is
// never found. `entries` is a list of "NAME=value" texts ended by a null
// pointer.
std::string environment_value(std::string_view name, const char* const* entries);
// The same on the program's own environment.
std::string environment_value(std::string_view name);

}  // namespace dos_services
