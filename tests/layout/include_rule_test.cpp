// The include rule on this tree, and on small planted trees that break it
// each way, so that a violation is known to be seen and named.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

#include "tests/layout/include_rules.hpp"
#include "tests/support/temp_dir.hpp"

namespace {

using layout_test::include_rule_violations;
using layout_test::Violation;

// One line per violation. The tests stream it into their assertions, which evaluate it only when
// they fail.
std::string described(const std::vector<Violation>& found) {
    std::ostringstream out;
    for (const Violation& v : found) out << v.file << ":" << v.line << ": " << v.header << " (" << v.rule << ")\n";
    return out.str();
}

TEST(IncludeRule, HoldsOnThisTree) {
    const auto found = include_rule_violations(KOBALT_SOURCE_DIR);
    EXPECT_TRUE(found.empty()) << described(found);
}

// The map (its code map and its table of tests) names every folder of the
// tree that holds a file, and only folders that are there.
TEST(CodeMap, ListsEveryFolderOfTheTree) {
    namespace fs = std::filesystem;
    const fs::path top = KOBALT_SOURCE_DIR;
    // If the file cannot be opened the map is empty, and every folder present is then reported as
    // not listed.
    std::ifstream in(top / "ARCHITECTURE.md");
    std::stringstream text;
    text << in.rdbuf();
    const std::string map = text.str();
    // Every `name/` in backquotes names a folder.
    std::set<std::string> listed;
    // Takes the backquotes in pairs, from an opening one to the next closing one; one without a
    // partner ends the search.
    for (std::size_t open = map.find('`'); open != std::string::npos; open = map.find('`', open + 1)) {
        const std::size_t close = map.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string quoted = map.substr(open + 1, close - open - 1);
        // Only lower-case letters, '_', '.' and '/' may occur, and the last character must be a
        // slash, so quoted file names and code are passed over. A folder whose name has a digit, a
        // hyphen or a capital would not be picked up from the map.
        if (quoted.size() > 1 && quoted.back() == '/' && quoted.find_first_not_of("abcdefghijklmnopqrstuvwxyz_./") == std::string::npos) {
            // The slash is dropped to match the relative paths gathered below, which end without
            // one: `platform/dos/` is kept as "platform/dos".
            listed.insert(quoted.substr(0, quoted.size() - 1));
        }
        // Moves on to the closing quote, so that the next search starts behind it; otherwise the
        // closing quote would be taken for an opening one and the text between two names read as a
        // name.
        open = close;
    }

    std::set<std::string> present;
    // The iterator is advanced by hand, because leaving out a folder with its contents needs a
    // call on the iterator itself.
    for (auto it = fs::recursive_directory_iterator(top); it != fs::recursive_directory_iterator(); ++it) {
        if (!it->is_directory()) continue;
        const std::string relative = fs::relative(it->path(), top).generic_string();
        const std::string name = it->path().filename().string();
        // Build folders, version control and editors' folders are not the tree's.
        if (name.rfind("build", 0) == 0 || (name[0] == '.' && name != ".ci")) {
            // Without this the walk would still go down into the folder, and its subfolders would
            // be judged by their own names.
            it.disable_recursion_pending();
            continue;
        }
        // Files count at any depth, so a folder that holds nothing but subfolders with files must
        // be in the map too.
        bool holds_a_file = false;
        for (const auto& inside : fs::recursive_directory_iterator(it->path())) holds_a_file = holds_a_file || inside.is_regular_file();
        if (holds_a_file) present.insert(relative);
    }
    // Both directions are checked: a new folder must be added to the map, and a removed one taken
    // out of it.
    for (const std::string& f : present) EXPECT_TRUE(listed.count(f)) << f << "/ is not in the code map";
    for (const std::string& f : listed) EXPECT_TRUE(present.count(f)) << f << "/ is in the code map but not in the tree";
}

struct Planted {
    const char* name;
    const char* file;
    const char* text;
    const char* header;  // the header that must be named, or "" for none
};
void PrintTo(const Planted& c, std::ostream* os) { *os << c.name; }

class PlantedTree : public testing::TestWithParam<Planted> {};

TEST_P(PlantedTree, IsNamedByFileAndHeader) {
    const Planted& p = GetParam();
    test_support::TempDir top;
    // The folders come first, since the planted file lies one or more levels below the top.
    std::filesystem::create_directories((top / p.file).parent_path());
    top.write(p.file, p.text);
    const auto found = include_rule_violations(top.path());
    if (std::string(p.header).empty()) {
        EXPECT_TRUE(found.empty()) << described(found);
        return;
    }
    // Exactly one violation, and an ASSERT, because the lines below read found[0].
    ASSERT_EQ(found.size(), 1u) << described(found);
    EXPECT_EQ(found[0].file, p.file);
    EXPECT_EQ(found[0].header, p.header);
    EXPECT_EQ(found[0].line, 2);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedTree,
    testing::Values(
        Planted{"logic_includes_a_home", "viewer/window.cpp", "// x\n#include \"platform/linux/terminal/terminal.hpp\"\n",
                "platform/linux/terminal/terminal.hpp"},
        Planted{"shared_part_includes_a_home", "platform/text_screen/console.cpp", "\n#include \"platform/dos/pc/pc_ports.hpp\"\n",
                "platform/dos/pc/pc_ports.hpp"},
        Planted{"home_includes_another_home", "platform/dos/programs/kview_main.cpp",
                "\n#include \"platform/linux/terminal/terminal.hpp\"\n", "platform/linux/terminal/terminal.hpp"},
        Planted{"logic_includes_a_posix_header", "player/voc_io.cpp", "\n#include <unistd.h>\n", "unistd.h"},
        Planted{"logic_includes_sys", "launcher/show.cpp", "\n#  include <sys/stat.h>\n", "sys/stat.h"},
        Planted{"logic_includes_sdl", "viewer/cells.cpp", "\n#include <SDL2/SDL.h>\n", "SDL2/SDL.h"},
        Planted{"shared_part_includes_curses", "platform/simulated_pc/x.hpp", "\n#include <curses.h>\n", "curses.h"},
        Planted{"logic_includes_emscripten", "player/x.cpp", "\n#include <emscripten.h>\n", "emscripten.h"},
        Planted{"posix_part_includes_a_home", "platform/posix/files.cpp", "\n#include \"platform/linux/terminal/terminal.hpp\"\n",
                "platform/linux/terminal/terminal.hpp"},
        Planted{"dos_home_includes_the_posix_part", "platform/dos/services/files.cpp", "\n#include \"platform/posix/x.hpp\"\n",
                "platform/posix/x.hpp"},
        Planted{"logic_includes_the_posix_part", "viewer/x.cpp", "\n#include \"platform/posix/x.hpp\"\n", "platform/posix/x.hpp"},
        Planted{"shared_part_includes_the_posix_part", "platform/text_screen/x.cpp", "\n#include \"platform/posix/x.hpp\"\n",
                "platform/posix/x.hpp"},
        Planted{"the_posix_part_may_use_posix", "platform/posix/x.cpp", "\n#include <unistd.h>\n#include \"platform/dos_services/files.hpp\"\n", ""},
        Planted{"a_posix_home_may_use_the_posix_part", "platform/web/x.cpp", "\n#include \"platform/posix/x.hpp\"\n", ""},
        Planted{"a_home_may_use_its_system", "platform/linux/terminal/x.cpp", "\n#include <unistd.h>\n#include \"platform/text_screen/cell.hpp\"\n", ""},
        Planted{"maker_includes_a_posix_header", "maker/x.cpp", "\n#include <unistd.h>\n", "unistd.h"},
        Planted{"shared_services_name_a_signal", "platform/dos_services/execute.hpp", "// x\n    int end = 0;  // SIGTERM or SIGHUP\n",
                "SIGTERM"},
        Planted{"shared_services_name_a_signal_action", "platform/dos_services/x.cpp", "\n::signal(2, SIG_IGN);\n", "SIG_IGN"},
        Planted{"shared_services_name_errno", "platform/dos_services/files.hpp", "\nErrorCode code_of(int errno_value);\n", "errno_value"},
        Planted{"shared_services_name_fork", "platform/dos_services/execute.hpp", "\n// The child is made by vfork, then exec.\n", "vfork"},
        Planted{"shared_services_say_on_linux", "platform/dos_services/files.hpp", "\n// DOS file handle services on Linux.\n", "Linux"},
        Planted{"shared_services_name_a_device_path", "platform/dos_services/files.hpp", "\n// opened on /dev/null\n", "/dev/"},
        Planted{"shared_services_may_say_what_dos_does", "platform/dos_services/x.hpp",
                "\n// A signature checked, a SIGN bit kept; the environment block read; DOS function 4B00h.\n", ""},
        Planted{"a_home_may_name_its_signals", "platform/linux/dos_services/x.hpp", "\n// SIGTERM ends the run; errno says why; /dev/null.\n", ""},
        Planted{"the_picture_coding_part_may_use_stb", "platform/picture_coding/x.cpp", "\n#include <stb/stb_image.h>\n", ""},
        Planted{"the_picture_coding_part_includes_zlib", "platform/picture_coding/x.cpp", "\n#include <zlib.h>\n", "zlib.h"},
        Planted{"another_shared_part_includes_stb", "platform/text_picture/x.cpp", "\n#include <stb/stb_image.h>\n", "stb/stb_image.h"},
        Planted{"the_sound_coding_part_may_use_libsamplerate", "platform/sound_coding/x.cpp", "\n#include <samplerate.h>\n", ""},
        Planted{"the_sound_coding_part_includes_stb", "platform/sound_coding/x.cpp", "\n#include <stb/stb_image.h>\n", "stb/stb_image.h"},
        Planted{"another_shared_part_includes_libsamplerate", "platform/picture_coding/x.cpp", "\n#include <samplerate.h>\n", "samplerate.h"},
        Planted{"maker_includes_a_home", "maker/title/x.cpp", "\n#include \"platform/linux/maker/files.hpp\"\n", "platform/linux/maker/files.hpp"},
        Planted{"logic_may_use_the_standard_library", "player/x.cpp", "\n#include <string_view>\n#include \"platform/dos_services/files.hpp\"\n", ""}),
    [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

}  // namespace
