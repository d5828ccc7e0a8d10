// The examples of the README and the doc pages, run: each block marked
// `<!-- example -->` is a shell block followed by the output it gives, which
// must be what the programs write today and fit an 80-column terminal, so
// that the pages cannot go stale; and the README's line for the message alone
// pasted at a shell prompt.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"

namespace {

namespace fs = std::filesystem;

struct Example {
    std::string page;  // relative to the tree, as "README.md"
    int line = 0;      // of the marker
    std::string commands;
    std::string output;
};

// The text of the fenced block that opens at or after `from`, and where it ends.
bool fenced_block(const std::vector<std::string>& lines, std::size_t& at, std::string& text) {
    while (at < lines.size() && lines[at].rfind("```", 0) != 0) ++at;
    if (at >= lines.size()) return false;
    text.clear();
    for (++at; at < lines.size() && lines[at].rfind("```", 0) != 0; ++at) text += lines[at] + "\n";
    if (at >= lines.size()) return false;
    ++at;
    return true;
}

std::vector<Example> examples_of(const fs::path& top, const std::string& page) {
    std::ifstream in(top / page);
    std::vector<std::string> lines;
    for (std::string l; std::getline(in, l);) lines.push_back(l);
    std::vector<Example> found;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (lines[i] != "<!-- example -->") continue;
        Example e{page, static_cast<int>(i + 1), {}, {}};
        std::size_t at = i + 1;
        if (!fenced_block(lines, at, e.commands) || !fenced_block(lines, at, e.output)) {
            ADD_FAILURE() << page << ":" << e.line << ": an example needs a command block and an output block";
            continue;
        }
        found.push_back(e);
    }
    return found;
}

std::vector<Example> all_examples() {
    const fs::path top = KOBALT_SOURCE_DIR;
    std::vector<std::string> pages = {"README.md"};
    for (const auto& entry : fs::directory_iterator(top / "doc")) {
        if (entry.path().extension() == ".md") pages.push_back("doc/" + entry.path().filename().string());
    }
    std::vector<Example> all;
    for (const std::string& page : pages) {
        for (Example& e : examples_of(top, page)) all.push_back(std::move(e));
    }
    return all;
}

// What a terminal shows of the player's output: its lines start with CR LF
// and a text block fills its field with spaces.
std::string as_shown(const std::string& out) {
    std::istringstream in(out);
    std::string shown, line;
    bool first = true;
    while (std::getline(in, line)) {
        while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
        if (first && line.empty()) {
            first = false;
            continue;
        }
        first = false;
        shown += line + "\n";
    }
    return shown;
}

// The lines of `out` wider than a terminal of 80 columns: each would wrap
// onto further rows, and the screen would not be what the page shows.
std::string lines_wider_than_80(const std::string& out) {
    std::istringstream in(out);
    std::string wide;
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (line.size() > 80) wide += std::to_string(line.size()) + " columns: " + line.substr(0, 40) + "...\n";
    }
    return wide;
}

TEST(DocExamples, ThereAreSome) { EXPECT_FALSE(all_examples().empty()); }

TEST(DocExamples, GiveTheOutputTheyShow) {
    for (const Example& e : all_examples()) {
        SCOPED_TRACE(e.page + ":" + std::to_string(e.line));
        // The commands run as from the top of the tree, with build/ this build.
        test_support::TempDir dir;
        fs::create_directory_symlink(fs::path(KOBALT_BIN_DIR).parent_path(), dir / "build");
        test_support::RunOptions options;
        options.cwd = dir.path();
        // Sound into a file, as fast as it can be made, not to the device.
        options.env = {{"VORPA_AUDIO", "file:" + (dir / "sound.wav").string()}};
        const auto result = test_support::run("/bin/sh", {"-c", e.commands}, options);
        EXPECT_EQ(as_shown(result.out), e.output) << "from:\n" << e.commands << result.err;
        EXPECT_EQ(lines_wider_than_80(result.out), "") << "from:\n" << e.commands;
    }
}

// The README's line for the message alone, as a user pastes it at a shell
// prompt at the top of the tree, twice: what it leaves is what the README
// says (the message on the screen, the key typed after the prompt), and the
// second paste works as the first did.
TEST(ReadmeShow, MessageLineLeavesWhatTheReadmeSaysAndPastesTwice) {
    std::ifstream in(fs::path(KOBALT_SOURCE_DIR) / "README.md");
    std::string message_line;
    for (std::string l; std::getline(in, l);) {
        if (l.find("./kobalt a)") != std::string::npos && l.rfind("(cd build/show", 0) == 0) message_line = l.substr(0, l.find(')') + 1);
    }
    ASSERT_FALSE(message_line.empty()) << "the README gives no (cd build/show && ./kobalt a) line";
    const test_support::TempDir dir;
    fs::create_directory_symlink(fs::path(KOBALT_BIN_DIR).parent_path(), dir / "build");
    const test_support::TmuxSession terminal("cd " + test_support::shell_quoted(dir.path().string()) +
                                             " && PS1='$ ' exec bash --norc --noprofile -i");
    const std::string message = "Look for more coming soon from ... Kobalt! - ZUX";
    for (int paste = 1; paste <= 2; ++paste) {
        SCOPED_TRACE("paste " + std::to_string(paste));
        terminal.send_keys({"clear; " + message_line, "Enter"});
        ASSERT_TRUE(terminal.wait_for_text(message)) << terminal.screen();
        terminal.send_keys({"x"});
        ASSERT_TRUE(terminal.wait_for([](const std::string& screen) { return screen.rfind("$ x\n", 0) == 0; })) << terminal.screen();
        EXPECT_NE(terminal.screen().find(message), std::string::npos) << "the message is gone:\n" << terminal.screen();
        terminal.send_keys({"BSpace"});
    }
    EXPECT_EQ(terminal.screen().find("No such file"), std::string::npos) << terminal.screen();
}

}  // namespace
