#pragma once
// The real kview in a real terminal: tmux, 80 x 25, a shell of its own, and
// what the tests of kview there need.
#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"
#include "tests/viewer/viewer_fixtures.hpp"

namespace viewer_test {

class KviewShell {
protected:
    // `setting` goes in front of the shell's command: "KVIEW_TEXT=dos ", say.
    void start_shell(const std::string& setting, int columns = 80, int rows = 25) {
        tmux = std::make_unique<test_support::TmuxSession>(
            setting + "HISTFILE=/dev/null PS1='P$ ' exec bash --norc --noprofile", columns, rows);
        ASSERT_TRUE(tmux->wait_for_text("P$"));
    }
    void type_line(const std::string& line) {
        tmux->send_keys({"-l", line});
        tmux->send_keys({"Enter"});
    }
    std::string kview() const { return test_support::shell_quoted(test_support::program("kview").string()); }
    // The shell in the test's folder with kview on its PATH, and a clear
    // screen: short command lines, so that none wraps whatever the paths are.
    void use_short_commands() {
        type_line("cd " + test_support::shell_quoted(dir.path().string()) + " && PATH=" +
                  test_support::shell_quoted(test_support::program("kview").parent_path().string()) + ":$PATH && clear");
        ASSERT_TRUE(tmux->wait_for([](const std::string& s) { return s.rfind("P$\n", 0) == 0; })) << tmux->screen();
    }
    std::string file(const std::string& name, const std::string& text) {
        return test_support::shell_quoted(dir.write(name, text).string());
    }

    std::string row(int r) const {
        const std::vector<std::string> rows = tmux->rows();
        return r <= static_cast<int>(rows.size()) ? rows[static_cast<std::size_t>(r - 1)] : "";
    }
    // Waits until the status line shows page `page` of `count`.
    bool on_page(int page, int count) const {
        char status[32];
        std::snprintf(status, sizeof status, " Page %3d/%3d    ", page, count);
        return tmux->wait_for_text(status);
    }
    // Waits until the pane's shell has run a command that printed `text`.
    bool shell_printed(const std::string& text) const { return tmux->wait_for_text(text); }

    test_support::TempDir dir;
    std::unique_ptr<test_support::TmuxSession> tmux;
};

}  // namespace viewer_test
