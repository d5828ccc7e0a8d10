/*
 * Finds a variable by comparing its capitalised name, as a prefix, with each entry in turn.
 */
#include "platform/dos_services/environment.hpp"

#include <cstring>

namespace dos_services {

std::string environment_value(std::string_view name, const char* const* entries) {
    std::string key(name.substr(0, ENVIRONMENT_NAME_LIMIT));
    for (char& c : key) {
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    }
    // With the "=" in the key, PATH cannot match PATHEXT=, and key.size() is where the value
    // starts.
    key += '=';
    if (entries == nullptr) return {};
    for (const char* const* e = entries; *e != nullptr; ++e) {
        const std::string_view entry(*e);
        if (entry.starts_with(key)) return std::string(entry.substr(key.size(), ENVIRONMENT_VALUE_LIMIT));
    }
    return {};
}

}  // namespace dos_services
