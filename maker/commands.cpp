#include "maker/commands.hpp"

#include <array>

#include "maker/clip/clip_command.hpp"
#include "maker/show/show_command.hpp"
#include "maker/title/title_command.hpp"

namespace maker {
namespace {

struct Command {
    std::string_view name;
    std::string_view what;
    int (*run)(std::span<const std::string_view> arguments, Host& host);
};

constexpr std::array COMMANDS = {
    Command{"title", "PICTURE OUT...   a picture or artist's screen as the title screen", title::title_command},
    Command{"clip", "SOUND OUT.voc    a sound as the voice clip", clip::clip_command},
    Command{"show", "[OPTION]... FOLDER  a show for every home (--title, --clip, --message, --credit)", show::show_command},
};

void usage(std::ostream& out) {
    out << "usage: kobalt-make COMMAND ...\n";
    for (const Command& c : COMMANDS) out << "  kobalt-make " << c.name << " " << c.what << "\n";
    out << "See kobalt-make(1).\n";
}

}  // namespace

int run_command(std::span<const std::string_view> arguments, Host& host) {
    if (arguments.empty() || arguments[0] == "--help" || arguments[0] == "-h") {
        usage(host.report);
        return arguments.empty() ? 2 : 0;
    }
    for (const Command& c : COMMANDS) {
        if (c.name == arguments[0]) {
            try {
                return c.run(arguments.subspan(1), host);
            } catch (const Refusal& refused) {
                host.report << "kobalt-make " << c.name << ": " << refused.what() << "\n";
                return 1;
            }
        }
    }
    host.report << "kobalt-make: no command \"" << arguments[0] << "\"\n";
    usage(host.report);
    return 2;
}

}  // namespace maker
