#include "tests/layout/include_rules.hpp"

#include <algorithm>
#include <cctype>
#include <fstream>
#include <optional>
#include <set>

namespace layout_test {
namespace fs = std::filesystem;
namespace {

const std::vector<std::string> LOGIC = {"player", "launcher", "viewer", "maker"};

// Compiler headers, not a host's: the simulated speaker's vector code.
const std::vector<std::string> COMPILER_HEADERS = {"immintrin.h"};

// Where a file belongs: "logic", "shared", POSIX_PART, or the name of its home.
std::optional<std::string> place_of(const std::string& relative) {
    const auto slash = relative.find('/');
    if (slash == std::string::npos) return std::nullopt;
    const std::string top = relative.substr(0, slash);
    if (std::find(LOGIC.begin(), LOGIC.end(), top) != LOGIC.end()) return "logic";
    if (top != "platform") return std::nullopt;
    const auto next = relative.find('/', slash + 1);
    if (next == std::string::npos) return "shared";  // platform/CMakeLists.txt and the like
    // For "platform/linux/terminal/x.cpp" this is "linux", the text between the first two slashes.
    // A part that is neither a home nor the POSIX part is shared by all.
    const std::string part = relative.substr(slash + 1, next - slash - 1);
    if (std::find(HOMES.begin(), HOMES.end(), part) != HOMES.end() || part == POSIX_PART) return part;
    return "shared";
}

// The home a quoted project header belongs to, if any.
std::optional<std::string> home_of_header(const std::string& header) {
    // The slash after the name matters: without it a home called "dos" would also claim
    // "platform/dos_services/files.hpp", which is a shared header.
    for (const std::string& home : HOMES) {
        if (header.rfind("platform/" + home + "/", 0) == 0) return home;
    }
    return std::nullopt;
}

// A header of the host system (POSIX, C, SDL, curses, X11, emscripten),
// as opposed to the C++ standard library's, which every home has.
bool host_system_header(const std::string& header) {
    // Asked first, since the ending .h would otherwise make these host headers.
    if (std::find(COMPILER_HEADERS.begin(), COMPILER_HEADERS.end(), header) != COMPILER_HEADERS.end()) return false;
    // C++ standard headers have neither a slash nor an ending: string_view passes, while unistd.h
    // and sys/stat.h are caught. C's own stdint.h counts as a host header too, but cstdint does
    // not.
    return header.find('/') != std::string::npos || header.ends_with(".h") || header.rfind("SDL", 0) == 0 ||
           header.rfind("emscripten", 0) == 0;
}

// The header of an include line, and whether it is quoted; nothing for any other line.
std::optional<std::pair<std::string, bool>> included(const std::string& line) {
    // Blanks are skipped before the '#', after it and after the word, so "#  include <x>" is
    // recognised too.
    std::size_t at = line.find_first_not_of(" \t");
    if (at == std::string::npos || line[at] != '#') return std::nullopt;
    at = line.find_first_not_of(" \t", at + 1);
    if (at == std::string::npos || line.compare(at, 7, "include") != 0) return std::nullopt;
    at = line.find_first_not_of(" \t", at + 7);
    if (at == std::string::npos || (line[at] != '"' && line[at] != '<')) return std::nullopt;
    const char close = line[at] == '"' ? '"' : '>';
    const std::size_t end = line.find(close, at + 1);
    if (end == std::string::npos) return std::nullopt;
    // The flag is true for a quoted header and false for one in angle brackets; the caller applies
    // different rules to the two.
    return std::pair{line.substr(at + 1, end - at - 1), close == '"'};
}

bool source_file(const fs::path& p) {
    const std::string ext = p.extension().string();
    // Assembly in .S files goes through the C preprocessor, so it can include headers as well.
    return ext == ".cpp" || ext == ".hpp" || ext == ".c" || ext == ".h" || ext == ".S";
}

// The folder of the DOS services that every home shares.
const std::string SHARED_SERVICES = "platform/dos_services/";

// The signals' names after "SIG", as POSIX and Linux give them.
const std::set<std::string> SIGNAL_NAMES = {"ABRT", "ALRM", "BUS",  "CHLD", "CONT", "FPE",  "HUP",    "ILL",  "INT",  "IO",
                                            "KILL", "PIPE", "PROF", "PWR",  "QUIT", "SEGV", "STOP",   "SYS",  "TERM", "TRAP",
                                            "TSTP", "TTIN", "TTOU", "URG",  "USR1", "USR2", "VTALRM", "WINCH", "XCPU", "XFSZ"};

bool identifier_character(char c) { return std::isalnum(static_cast<unsigned char>(c)) != 0 || c == '_'; }

// A word of one host in a line, or nothing: a signal's name (SIGTERM,
// SIG_IGN), errno, fork, environ, Linux, POSIX, or a /dev/ path.
std::optional<std::string> host_word(const std::string& line) {
    if (line.find("/dev/") != std::string::npos) return "/dev/";
    for (std::size_t at = 0; at < line.size();) {
        if (!identifier_character(line[at])) {
            ++at;
            continue;
        }
        std::size_t end = at;
        while (end < line.size() && identifier_character(line[end])) ++end;
        const std::string word = line.substr(at, end - at);
        at = end;
        const bool signal_name = word.rfind("SIG_", 0) == 0 || (word.rfind("SIG", 0) == 0 && SIGNAL_NAMES.contains(word.substr(3)));
        if (signal_name || word.find("errno") != std::string::npos || word.ends_with("fork") || word == "environ" ||
            word == "Linux" || word == "POSIX") {
            return word;
        }
    }
    return std::nullopt;
}

}  // namespace

std::vector<Violation> include_rule_violations(const fs::path& top) {
    std::vector<Violation> found;
    for (const char* folder : {"player", "launcher", "viewer", "maker", "platform"}) {
        if (!fs::exists(top / folder)) continue;
        for (const auto& entry : fs::recursive_directory_iterator(top / folder)) {
            if (!entry.is_regular_file() || !source_file(entry.path())) continue;
            const std::string relative = fs::relative(entry.path(), top).generic_string();
            const std::optional<std::string> place = place_of(relative);
            if (!place) continue;
            const bool in_a_home = std::find(HOMES.begin(), HOMES.end(), *place) != HOMES.end();
            const bool in_the_posix_part = *place == POSIX_PART;
            const bool in_a_posix_home = std::find(POSIX_HOMES.begin(), POSIX_HOMES.end(), *place) != POSIX_HOMES.end();
            const bool shared_services = relative.rfind(SHARED_SERVICES, 0) == 0;
            // The one library this file's shared part may include, if any.
            std::optional<std::string> own_library;
            for (const SharedLibraryPart& p : SHARED_LIBRARY_PARTS) {
                if (relative.rfind(p.part, 0) == 0) own_library = p.library;
            }
            std::ifstream in(entry.path());
            std::string text;
            for (int line = 1; std::getline(in, text); ++line) {
                if (shared_services) {
                    if (const std::optional<std::string> word = host_word(text)) {
                        found.push_back({relative, line, *word, "the DOS services every home shares name an idea of one host"});
                    }
                }
                const auto include = included(text);
                if (!include) continue;
                const auto& [header, quoted] = *include;
                if (quoted) {
                    const std::optional<std::string> home = home_of_header(header);
                    if (home && !in_a_home) {
                        found.push_back({relative, line, header, "the " + *place + " includes a header of the " + *home + " home"});
                    } else if (home && in_a_home && *home != *place) {
                        found.push_back({relative, line, header, "the " + *place + " home includes a header of the " + *home + " home"});
                    } else if (header.rfind("platform/" + POSIX_PART + "/", 0) == 0 && !in_a_posix_home && !in_the_posix_part) {
                        found.push_back({relative, line, header, "the " + *place + (in_a_home ? " home" : "") + " includes a header of the POSIX homes' part"});
                    }
                } else if (!in_a_home && !in_the_posix_part && host_system_header(header) &&
                           !(own_library && header.rfind(*own_library, 0) == 0)) {
                    found.push_back({relative, line, header, "the " + *place + " includes a header of a host system"});
                }
            }
        }
    }
    return found;
}

}  // namespace layout_test
