#include "maker/show/show_options.hpp"

#include "launcher/show_block.hpp"
#include "maker/host.hpp"

namespace maker::show {

ShowOptions parse_show_options(std::span<const std::string_view> arguments) {
    ShowOptions options;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        std::string_view argument = arguments[i];
        if (argument == "--force") {
            options.force = true;
            continue;
        }
        if (argument.starts_with("--")) {
            std::string name(argument);
            std::optional<std::string> value;
            if (const auto equals = name.find('='); equals != std::string::npos) {
                value = name.substr(equals + 1);
                name.resize(equals);
            }
            if (name != "--title" && name != "--clip" && name != "--message" && name != "--credit" && name != "--from")
                throw Refusal("no option " + name + " (see kobalt-make(1))");
            if (!value) {
                if (i + 1 == arguments.size()) throw Refusal(name + ": it needs a value");
                value = std::string(arguments[++i]);
            }
            if (name == "--credit") {
                if (options.credits.size() == launcher::SHOW_CREDIT_COUNT)
                    throw Refusal("--credit: given three times; a show has two credit lines");
                options.credits.push_back(*value);
                continue;
            }
            std::optional<std::string>* slot = name == "--title" ? &options.title
                                               : name == "--clip"  ? &options.clip
                                               : name == "--message" ? &options.message
                                                                     : nullptr;
            if (slot == nullptr) {
                options.from = *value;
            } else {
                if (*slot) throw Refusal(name + ": given twice");
                *slot = *value;
            }
            continue;
        }
        if (!options.folder.empty()) throw Refusal("one show folder, not two (" + options.folder + ", " + std::string(argument) + ")");
        options.folder = std::string(argument);
    }
    if (options.folder.empty()) throw Refusal("no show folder given (kobalt-make show [OPTION]... FOLDER)");
    return options;
}

}  // namespace maker::show
