#pragma once
// The include rule that keeps the homes apart, checked on a source tree:
// the programs' logic (player/, launcher/, viewer/, maker/) and the shared platform
// parts include no home's header and no host system's header, and no home
// includes another home's header. The POSIX homes' common part
// (platform/posix/) may include the host's POSIX headers and no home's;
// only the POSIX homes include its headers. The DOS services that every
// home shares (platform/dos_services/) name no idea of one host: no signal,
// errno, fork, environ, Linux, POSIX or /dev/ path, in code or comment.
// The picture coding part (platform/picture_coding/) may include stb's headers.
#include <filesystem>
#include <string>
#include <vector>

namespace layout_test {

// The folders under platform/ that are homes: each is one place the
// programs run, and only its own build adds it.
inline const std::vector<std::string> HOMES = {"linux", "dos", "web"};
// The part under platform/ that the homes on a POSIX system share, and those homes.
inline const std::string POSIX_PART = "posix";
inline const std::vector<std::string> POSIX_HOMES = {"linux", "web"};
// The shared parts that each may include one library besides the standard
// one, which every hosted home (the page too) compiles from the same
// source: pictures with stb (header-only), sounds with libsamplerate.
struct SharedLibraryPart {
    std::string part;     // "platform/picture_coding/"
    std::string library;  // its headers: "stb/" (a folder) or "samplerate.h"
};
inline const std::vector<SharedLibraryPart> SHARED_LIBRARY_PARTS = {
    {"platform/picture_coding/", "stb/"},
    {"platform/sound_coding/", "samplerate.h"},
};

struct Violation {
    std::string file;    // relative to the tree's top, as "viewer/window.cpp"
    int line = 0;
    std::string header;  // as written between the quotes or brackets, or the host's word named
    std::string rule;    // what it breaks, for the message
};

std::vector<Violation> include_rule_violations(const std::filesystem::path& top);

}  // namespace layout_test
