#include "viewer/text_rules.hpp"

namespace viewer {

std::optional<TextRules> text_rules_named(const char* setting) {
    if (setting == nullptr || *setting == '\0') return TextRules::host;
    if (std::string_view(setting) == "dos") return TextRules::dos;
    return std::nullopt;
}

}  // namespace viewer
