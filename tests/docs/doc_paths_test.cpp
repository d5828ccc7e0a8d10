// Every path that the pages (the top-level *.md and doc/*.md) name is in the
// tree, so that a page cannot go on naming a file that was moved or removed.
//
// What counts as a path the page names:
//  - a backquoted word that holds a slash and only the characters of the
//    tree's names (letters, digits, _ . - + and * for a run of any of them
//    within one part): `player/voc_io.cpp`, `tests/support/`,
//    `tests/player/vorpa_cases.*`, `tools/test`; read from the top of the tree;
//  - a link's target, `[text](dos.md#anchor)` or `![picture](screens/x.png)`,
//    read from the page's own folder, the anchor left off.
// A path that ends in a slash must be a folder.
//
// Not paths of the tree, so not checked:
//  - anything in a fenced block, and backquoted text with a space in it:
//    command lines (`cmake --install build --prefix ~/.local`);
//  - words with other characters: addresses (`http://127.0.0.1:8000/`, and
//    links with a scheme), home paths (`~/.config/pulse`), placeholders and
//    system headers in angle brackets (`<build>/show`, `platform/<home>`,
//    `<sys/*>`);
//  - absolute paths and paths that climb out of their folder: installed or
//    system files (`/usr/share/kobalt`, `../../bin/vorpa`);
//  - build outputs, whose first part is `build` or begins `build-` or
//    `build*` (`build/bin/vorpa`, `build-dos/`, `build*/`);
//  - words whose first part begins with a capital letter, as no folder of
//    the tree does (its folders are in lower case): placeholders
//    (`DIR/show/`, `PREFIX/share/kobalt/`) and ctest's test names
//    (`Viewer/Moves.Step/page_down`); and words with a part of capital
//    letters only, a placeholder further in (`tests/NAME/`;
//    `launcher/KOBALT.DAT` is a path);
//  - media types (`application/wasm`, `text/plain`).
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace {

namespace fs = std::filesystem;

struct NamedPath {
    int line = 0;
    std::string path;  // as the page writes it (a link's target without its anchor)
};

std::vector<std::string> parts_of(std::string_view path) {
    std::vector<std::string> parts;
    std::size_t from = 0;
    while (from <= path.size()) {
        const std::size_t slash = std::min(path.find('/', from), path.size());
        if (slash > from) parts.emplace_back(path.substr(from, slash - from));
        from = slash + 1;
    }
    return parts;
}

bool is_path_word(std::string_view word) {
    if (word.find('/') == std::string_view::npos) return false;
    return std::all_of(word.begin(), word.end(), [](char c) {
        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' || c == '-' || c == '+' ||
               c == '*' || c == '/';
    });
}

bool is_capitals(std::string_view part) {
    return !part.empty() && std::all_of(part.begin(), part.end(), [](char c) { return c >= 'A' && c <= 'Z'; });
}

// Whether a backquoted word is a path of the tree, by the rule above.
bool names_a_tree_path(std::string_view word) {
    if (!is_path_word(word) || word.front() == '/') return false;
    const std::vector<std::string> parts = parts_of(word);
    if (parts.empty()) return false;
    const std::string& first = parts.front();
    if (first == "build" || first.rfind("build-", 0) == 0 || first.rfind("build*", 0) == 0) return false;
    static constexpr std::string_view MEDIA_TYPES[] = {"application", "audio", "font", "image", "model", "multipart", "text", "video"};
    if (parts.size() == 2 && std::find(std::begin(MEDIA_TYPES), std::end(MEDIA_TYPES), first) != std::end(MEDIA_TYPES)) return false;
    if (first.front() >= 'A' && first.front() <= 'Z') return false;
    return std::none_of(parts.begin(), parts.end(), [](const std::string& p) { return p == ".." || is_capitals(p); });
}

// Whether `name` matches `pattern`, where * stands for any run of characters.
bool matches(std::string_view pattern, std::string_view name) {
    const std::size_t star = pattern.find('*');
    if (star == std::string_view::npos) return pattern == name;
    if (name.substr(0, star) != pattern.substr(0, star)) return false;
    for (std::size_t at = star; at <= name.size(); ++at) {
        if (matches(pattern.substr(star + 1), name.substr(at))) return true;
    }
    return false;
}

// Whether the path, read from `from`, is there (a trailing slash: as a folder).
bool exists_in(const fs::path& from, std::string_view path) {
    const bool folder = path.back() == '/';
    std::vector<fs::path> reached = {from};
    for (const std::string& part : parts_of(path)) {
        std::vector<fs::path> next;
        for (const fs::path& at : reached) {
            if (part.find('*') == std::string::npos) {
                if (fs::exists(at / part)) next.push_back(at / part);
                continue;
            }
            if (!fs::is_directory(at)) continue;
            for (const auto& entry : fs::directory_iterator(at)) {
                if (matches(part, entry.path().filename().string())) next.push_back(entry.path());
            }
        }
        reached = std::move(next);
    }
    return std::any_of(reached.begin(), reached.end(), [&](const fs::path& p) { return !folder || fs::is_directory(p); });
}

// The paths a page names that are not in the tree at `top`; `page` is where
// the page lies, relative to `top` (as "doc/web.md").
std::vector<NamedPath> missing_paths(const fs::path& top, const std::string& page, const std::string& text) {
    // The page's prose, its fenced blocks blanked (lines kept, for the numbers).
    std::string prose;
    bool fenced = false;
    std::istringstream lines(text);
    for (std::string line; std::getline(lines, line);) {
        const bool fence = line.rfind("```", 0) == 0;
        if (fence) fenced = !fenced;
        prose += (fence || fenced) ? "\n" : line + "\n";
    }
    const auto line_at = [&](std::size_t offset) {
        return 1 + static_cast<int>(std::count(prose.begin(), prose.begin() + static_cast<std::ptrdiff_t>(offset), '\n'));
    };
    const fs::path page_folder = (top / page).parent_path();
    std::vector<NamedPath> missing;
    // Backquoted words; a span may go on over a line's end.
    for (std::size_t open = prose.find('`'); open != std::string::npos; open = prose.find('`', open + 1)) {
        const std::size_t close = prose.find('`', open + 1);
        if (close == std::string::npos) break;
        const std::string word = prose.substr(open + 1, close - open - 1);
        if (names_a_tree_path(word) && !exists_in(top, word)) missing.push_back({line_at(open), word});
        open = close;
    }
    // Links' targets.
    for (std::size_t at = prose.find("]("); at != std::string::npos; at = prose.find("](", at + 2)) {
        const std::size_t close = prose.find(')', at + 2);
        if (close == std::string::npos) break;
        std::string target = prose.substr(at + 2, close - at - 2);
        target = target.substr(0, target.find('#'));
        if (target.empty() || !is_path_word(target + "/") || target.front() == '/') continue;
        if (!exists_in(page_folder, target)) missing.push_back({line_at(at), target});
    }
    std::sort(missing.begin(), missing.end(), [](const NamedPath& a, const NamedPath& b) { return a.line < b.line; });
    return missing;
}

std::vector<std::string> pages_of(const fs::path& top) {
    std::vector<std::string> pages;
    for (const fs::path& folder : {fs::path(), fs::path("doc")}) {
        for (const auto& entry : fs::directory_iterator(top / folder)) {
            if (entry.is_regular_file() && entry.path().extension() == ".md")
                pages.push_back((folder / entry.path().filename()).generic_string());
        }
    }
    std::sort(pages.begin(), pages.end());
    return pages;
}

std::string read_text(const fs::path& file) {
    std::ifstream in(file);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(DocPaths, EveryPathAPageNamesIsInTheTree) {
    const fs::path top = KOBALT_SOURCE_DIR;
    const std::vector<std::string> pages = pages_of(top);
    ASSERT_NE(std::find(pages.begin(), pages.end(), "doc/web.md"), pages.end());
    for (const std::string& page : pages) {
        for (const NamedPath& p : missing_paths(top, page, read_text(top / page))) {
            ADD_FAILURE() << page << ":" << p.line << ": " << p.path << " is not in the tree";
        }
    }
}

struct Planted {
    const char* name;
    const char* page;
    const char* text;
    std::vector<std::string> missing;  // as written, in the page's order
};

class PlantedPage : public testing::TestWithParam<Planted> {};

TEST_P(PlantedPage, NamesOnlyTheMissingPaths) {
    const Planted& p = GetParam();
    test_support::TempDir top;
    for (const char* file :
         {"player/voc_io.cpp", "player/voc_io.hpp", "tools/test", "launcher/KOBALT.DAT", "doc/dos.md", "doc/screens/menu.png"}) {
        fs::create_directories((top / file).parent_path());
        top.write(file, "x");
    }
    fs::create_directories(top / "tests/support");
    std::vector<std::string> found;
    for (const NamedPath& n : missing_paths(top.path(), p.page, p.text)) found.push_back(n.path);
    EXPECT_EQ(found, p.missing);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, PlantedPage,
    testing::Values(Planted{"present_file_folder_glob_script",
                            "README.md",
                            "`player/voc_io.cpp`, `tests/support/`, `player/voc_*.hpp`, `tools/test` and `launcher/KOBALT.DAT`",
                            {}},
                    Planted{"missing_file", "README.md", "the show in `player/voc_show.cpp`", {"player/voc_show.cpp"}},
                    Planted{"missing_folder", "DEVELOPERS.md", "see `tests/launcher/` and\n`tests/support/`", {"tests/launcher/"}},
                    Planted{"file_named_as_a_folder", "README.md", "`tools/test/`", {"tools/test/"}},
                    Planted{"glob_that_matches_nothing", "README.md", "`player/pc_sound.*`", {"player/pc_sound.*"}},
                    Planted{"links_read_from_the_page_folder",
                            "doc/web.md",
                            "[dos](dos.md#the-pause) ![menu](screens/menu.png) [gone](tests.md) [top](../README.md)",
                            {"tests.md", "../README.md"}},
                    Planted{"span_over_a_line_end_keeps_the_pairs",
                            "doc/web.md",
                            "(`latencyHint:\n'playback'`) and `player/voc_gone.cpp`",
                            {"player/voc_gone.cpp"}},
                    Planted{"fenced_blocks_are_commands", "README.md", "```sh\ntools/missing `player/none.cpp`\n```\n", {}},
                    Planted{"forms_that_are_no_tree_paths",
                            "doc/building.md",
                            "`build/bin/vorpa` `build-dos/` `build*/` `<build>/show` `platform/<home>` `<sys/*>` `DIR/bin/VORPA.EXE` "
                            "`PREFIX/share/kobalt/` `/usr/share/kobalt` `~/.local` `../../bin/vorpa` `application/wasm` "
                            "`cmake --install build --prefix ~/.local` `http://127.0.0.1:8000/` [site](http://127.0.0.1:8000/x.md) "
                            "`KOBALT_SCREEN=window` `Viewer/Moves.LeaveTheWindowAndPageNumberInStep/page_down` `tests/NAME/`",
                            {}}),
    [](const testing::TestParamInfo<Planted>& info) { return std::string(info.param.name); });

}  // namespace
