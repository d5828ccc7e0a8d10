// The real kview reading texts by the host's rules (KVIEW_TEXT unset) and by
// DOS's (KVIEW_TEXT=dos), in a real terminal: each text and what the screen
// then shows.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/viewer/kview_shell.hpp"

namespace {

using test_support::shell_quoted;

struct Case {
    const char* what;
    std::string text;
    // Rows 1 on, as the terminal shows them; or, for a setting that is
    // refused, what the shell shows.
    std::vector<std::string> rows;
    std::string setting = "";      // KVIEW_TEXT's value; empty: unset
    std::string name = "t.txt";
    std::string search = "";       // typed after F1: the first row then shows the line found
    std::string status_name = "";  // the name on the status line, when it matters
    bool refused = false;
};

class KviewTextRules : public ::testing::Test, protected viewer_test::KviewShell {};

TEST_F(KviewTextRules, ShowEachTextAsItsRulesRead) {
    // 100 é; the terminal shows 80 of them, each as its two bytes of UTF-8.
    std::string long_line;
    for (int i = 0; i < 100; ++i) long_line += "\xC3\xA9";
    std::string searched;
    for (int i = 1; i <= 30; ++i) searched += "plain line " + std::to_string(i) + "\n";
    searched += "the caf\xC3\xA9 is open\n";

    const Case cases[] = {
        {"LF lines", "one\ntwo\nthree\n", {"one", "two", "three", ""}},
        {"CR LF lines", "one\r\ntwo\r\n", {"one", "two", ""}},
        {"CR alone", "one\rtwo\r", {"one", "two", ""}},
        {"a mix of line ends", "a\nb\r\nc\rd", {"a", "b", "c", "d", ""}},
        {"UTF-8: accents, box drawing and a character without a cell",
         "Caf\xC3\xA9 na\xC3\xAFve \xE2\x94\x80\xE2\x94\xBC\xE2\x94\x80 \xE2\x96\x91 snow \xE2\x98\x83 end\n",
         {"Café naïve ─┼─ ░ snow ? end", ""}},
        {"code page 437 box drawing, unchanged", "\xC9\xCD\xBB\r\n\xBA \xBA\r\n\xC8\xCD\xBC\r\n", {"╔═╗", "║ ║", "╚═╝", ""}},
        {"nearly UTF-8: bytes as code page 437", "caf\xC3\xA9 and \xE9t\xE9\nnext\n", {"caf├⌐ and ΘtΘ", "next", ""}},
        {"a long UTF-8 line cut at 80 cells", long_line + "\nnext\n", {long_line.substr(0, 80 * 2), "next"}},
        {"a tab after a multi-byte character", "\xC3\xA9\tx\n\xE2\x94\x80\xE2\x94\x80\tyz\n", {"é       x", "──      yz", ""}},
        {"searching a typed é", searched, {"the café is open"}, "", "t.txt", "é"},
        {"a UTF-8 file name on the status line", "text\n", {"text"}, "", "caf\xC3\xA9-notes.txt", "", "CAFé-NOTES.TX"},
        {"KVIEW_TEXT=dos on an LF text: one line", "one\ntwo\n", {"one◙two◙", ""}, "dos"},
        {"KVIEW_TEXT=dos on a UTF-8 text: bytes as code page 437", "caf\xC3\xA9\r\n", {"caf├⌐", ""}, "dos"},
        {"a bad KVIEW_TEXT", "text\n",
         {"kview: KVIEW_TEXT must be \"dos\" (DOS's text rules) or unset, not \"utf8\"", "EXIT=1"},
         "utf8", "t.txt", "", "", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_shell(c.setting.empty() ? "unset KVIEW_TEXT; " : "KVIEW_TEXT=" + shell_quoted(c.setting) + " ");
        const std::string path = file(c.name, c.text);
        type_line(kview() + " " + path + "; echo EXIT=$?");
        if (c.refused) {
            ASSERT_TRUE(shell_printed(c.rows.back())) << tmux->screen();
            EXPECT_NE(tmux->screen().find("\n" + c.rows.front() + "\n"), std::string::npos) << tmux->screen();
            continue;
        }
        ASSERT_TRUE(tmux->wait_for_text(viewer_test::HELP)) << tmux->screen();
        if (!c.search.empty()) {
            tmux->send_keys({"F1"});
            ASSERT_TRUE(tmux->wait_for_text("Enter Search String: "));
            tmux->send_keys({"-l", c.search});
            tmux->send_keys({"Enter"});
            ASSERT_TRUE(tmux->wait_for([&](const std::string& s) { return s.rfind(c.rows.front(), 0) == 0; }))
                << tmux->screen();
        }
        for (std::size_t r = 0; r < c.rows.size(); ++r) {
            EXPECT_EQ(row(static_cast<int>(r) + 1), c.rows[r]) << "row " << r + 1 << "\n" << tmux->screen();
        }
        if (!c.status_name.empty()) {
            EXPECT_EQ(row(25).substr(row(25).rfind(' ') + 1), c.status_name) << row(25);
        }
        tmux->send_keys({"Escape"});
        EXPECT_TRUE(shell_printed("EXIT=0")) << tmux->screen();
    }
}

}  // namespace
