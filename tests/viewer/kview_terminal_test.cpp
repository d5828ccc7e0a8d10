// The real kview in a real terminal: tmux, 80 x 25, a shell of its own.
#include <gtest/gtest.h>

#include <signal.h>

#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <thread>

#include "tests/support/run_program.hpp"
#include "tests/support/temp_dir.hpp"
#include "tests/support/tmux_session.hpp"
#include "tests/viewer/kview_shell.hpp"
#include "tests/viewer/viewer_fixtures.hpp"

namespace {

using test_support::shell_quoted;
using viewer_test::HELP;

// Every case under both text rules: the host's (KVIEW_TEXT unset) and DOS's.
class KviewInTerminal : public ::testing::TestWithParam<const char*>, protected viewer_test::KviewShell {
protected:
    // Hides the base's version and chooses the text rules from the test parameter. For the host's
    // rules the variable is unset explicitly, since a KVIEW_TEXT in the environment of the test
    // run would otherwise reach the shell and kview.
    void start_shell(int columns = 80, int rows = 25) {
        KviewShell::start_shell(std::string(GetParam()) == "dos" ? "KVIEW_TEXT=dos " : "unset KVIEW_TEXT; ", columns, rows);
    }
};

// 60 lines: three pages.
TEST_P(KviewInTerminal, ShowsTheFirstPageAndTheStatusLine) {
    start_shell();
    // file() writes the text into the test's folder and returns the quoted path, so it can stand
    // directly in the command line.
    type_line(kview() + " " + file("notes.txt", viewer_test::numbered_text(60)));
    ASSERT_TRUE(on_page(1, 3));
    for (int r = 1; r <= 24; ++r) EXPECT_EQ(row(r), "Line " + std::to_string(r));
    // The help text starts behind the 17 characters of the page display, and the file name is
    // shown in capitals.
    EXPECT_EQ(row(25), " Page   1/  3    " + HELP + "      NOTES.TXT");
    // The status line in black on light grey, up to column 79.
    const std::string coloured = tmux->screen_with_colours();
    EXPECT_NE(coloured.find("\x1b[30m\x1b[47m Page   1/  3"), std::string::npos) << coloured;
}

TEST_P(KviewInTerminal, PagesDownUpToTheEndAndHome) {
    start_shell();
    type_line(kview() + " " + file("notes.txt", viewer_test::numbered_text(60)));
    ASSERT_TRUE(on_page(1, 3));
    tmux->send_keys({"NPage"});
    // row() reads the screen as it is at that moment and does not wait. Each key is therefore
    // followed by a wait for the new status line before any row is compared.
    ASSERT_TRUE(on_page(2, 3));
    EXPECT_EQ(row(1), "Line 25");
    tmux->send_keys({"PPage"});
    ASSERT_TRUE(on_page(1, 3));
    EXPECT_EQ(row(1), "Line 1");
    tmux->send_keys({"End"});
    ASSERT_TRUE(on_page(3, 3));
    EXPECT_EQ(row(1), "Line 49");
    EXPECT_EQ(row(12), "Line 60");
    EXPECT_EQ(row(13), "");
    tmux->send_keys({"Up"});
    // Up moves the window by one line, not by a page. rfind with position 0 tests whether the
    // screen starts with the text.
    ASSERT_TRUE(tmux->wait_for([](const std::string& s) { return s.rfind("Line 48", 0) == 0; }));
    tmux->send_keys({"Home"});
    ASSERT_TRUE(on_page(1, 3));
    EXPECT_EQ(row(1), "Line 1");
}

TEST_P(KviewInTerminal, GoesToATypedPage) {
    start_shell();
    type_line(kview() + " " + file("long.txt", viewer_test::numbered_text(300)));
    // 300 lines and the end line round up to 312, which is 13 pages.
    ASSERT_TRUE(on_page(1, 13));
    tmux->send_keys({"F3"});
    ASSERT_TRUE(tmux->wait_for_text("Enter Page: "));
    tmux->send_keys({"2", "Enter"});
    ASSERT_TRUE(on_page(2, 13));
    EXPECT_EQ(row(1), "Line 25");
    tmux->send_keys({"F3"});
    ASSERT_TRUE(tmux->wait_for_text("Enter Page: "));
    // The letter behind the digits is ignored and page 12 is shown, whose first line is 11 * 24 +
    // 1 = 265. With -l tmux sends the characters as they are instead of looking for a key of that
    // name.
    tmux->send_keys({"-l", "12a"});
    tmux->send_keys({"Enter"});
    ASSERT_TRUE(on_page(12, 13));
    EXPECT_EQ(row(1), "Line 265");
    // An empty entry changes nothing.
    tmux->send_keys({"F3"});
    ASSERT_TRUE(tmux->wait_for_text("Enter Page: "));
    tmux->send_keys({"Enter"});
    // The page was 12 before as well, so the page display alone would prove nothing. The help text
    // coming back shows that the prompt is over.
    ASSERT_TRUE(tmux->wait_for_text(HELP));
    EXPECT_TRUE(on_page(12, 13));
    EXPECT_EQ(row(1), "Line 265");
}

TEST_P(KviewInTerminal, FindsForwardAndStopsAtTheEnd) {
    std::string text;
    for (int i = 1; i <= 60; ++i) text += "Line " + std::to_string(i) + (i == 3 || i == 40 ? " holds The word" : "") + "\r\n";
    start_shell();
    type_line(kview() + " " + file("words.txt", text));
    ASSERT_TRUE(on_page(1, 3));
    tmux->send_keys({"F1"});
    ASSERT_TRUE(tmux->wait_for_text("Enter Search String: "));
    // Typed in small letters while the text has "The": the search takes no notice of case. The
    // line found becomes the top row.
    tmux->send_keys({"-l", "the"});
    tmux->send_keys({"Enter"});
    ASSERT_TRUE(tmux->wait_for([](const std::string& s) { return s.rfind("Line 3 holds The word", 0) == 0; }));
    tmux->send_keys({"F2"});
    ASSERT_TRUE(tmux->wait_for([](const std::string& s) { return s.rfind("Line 40 holds The word", 0) == 0; }));
    // No later match: the message, and the window stays; no wrap to line 3.
    tmux->send_keys({"F2"});
    ASSERT_TRUE(tmux->wait_for_text("Search String Not Found"));
    EXPECT_EQ(row(1), "Line 40 holds The word");
    // The message stands where the help text began, at offset 17, and is 23 characters long; the
    // page display in front of it stays.
    EXPECT_EQ(row(25).substr(17, 23), "Search String Not Found");
    // The next key brings the help back and is carried out.
    tmux->send_keys({"Down"});
    ASSERT_TRUE(tmux->wait_for_text(HELP));
    EXPECT_EQ(row(1), "Line 41");
}

TEST_P(KviewInTerminal, EscGivesBackTheScreenAndTheShell) {
    start_shell();
    file("notes.txt", viewer_test::numbered_text(60));
    use_short_commands();
    // Saves the terminal's settings in a file, so that they can be compared once kview has ended.
    type_line("stty -g > before; echo MARKER-BEFORE");
    // The prompt in the awaited text matters: the typed command holds MARKER-BEFORE too, but only
    // the output is followed by a new prompt.
    ASSERT_TRUE(shell_printed("MARKER-BEFORE\nP$"));
    type_line("kview notes.txt");
    ASSERT_TRUE(on_page(1, 3));
    tmux->send_keys({"NPage"});
    ASSERT_TRUE(on_page(2, 3));
    tmux->send_keys({"Escape"});
    // The user's screen as it was, and the shell's next prompt below the command.
    const std::string expected = "P$ stty -g > before; echo MARKER-BEFORE\nMARKER-BEFORE\nP$ kview notes.txt\nP$";
    ASSERT_TRUE(tmux->wait_for([&](const std::string& s) { return s.rfind(expected, 0) == 0; })) << tmux->screen();
    EXPECT_EQ(tmux->screen().find("Page"), std::string::npos) << tmux->screen();
    // cmp prints nothing and succeeds only if the settings are the same byte for byte. The typed
    // line shows "SAME-$?", so SAME-0 can come only from the output.
    type_line("stty -g | cmp -s - before && echo SAME-$?");
    EXPECT_TRUE(shell_printed("SAME-0"));
}

TEST_P(KviewInTerminal, WithoutAnAlternateScreenEscLeavesTheSavedScreen) {
    // vt100 (like the Linux console) has no alternate screen to leave: what
    // stays is the screen as kview saved it, blank, with the cursor where
    // it stood, not its last page.
    start_shell();
    file("notes.txt", viewer_test::numbered_text(60));
    use_short_commands();
    type_line("TERM=vt100 kview notes.txt");
    ASSERT_TRUE(on_page(1, 3));
    tmux->send_keys({"NPage"});
    ASSERT_TRUE(on_page(2, 3));
    tmux->send_keys({"Escape"});
    // Waits for the text to go first, since the last page may still be on the screen just after
    // the key is sent.
    ASSERT_TRUE(tmux->wait_for([](const std::string& s) { return s.find("Line") == std::string::npos; }))
        << tmux->screen();
    // The command was typed in row 1 of a cleared screen, so the cursor stood in row 2 when kview
    // started. That is where the prompt appears, below a blank row.
    const std::string expected = "\nP$\n";  // the command line was blanked too
    EXPECT_TRUE(tmux->wait_for([&](const std::string& s) { return s.rfind(expected, 0) == 0; })) << tmux->screen();
    EXPECT_EQ(tmux->screen().find("Page"), std::string::npos) << tmux->screen();
}

TEST_P(KviewInTerminal, AFileCutShortOrGrownWhileShownShowsWhatIsThere) {
    // 100 lines: five pages. Cut in the middle of line 30, then grown by
    // new text behind the cut.
    start_shell();
    const std::string text = viewer_test::numbered_text(100);
    const std::filesystem::path path = dir.write("notes.txt", text);
    type_line(kview() + " " + shell_quoted(path.string()) + "; echo EXIT=$?");
    ASSERT_TRUE(on_page(1, 5));
    std::filesystem::resize_file(path, viewer_test::numbered_text(29).size() + 3);
    tmux->send_keys({"NPage"});
    // The page count stays at 5: it comes from the text as it was loaded, while the rows show what
    // the file holds now.
    ASSERT_TRUE(on_page(2, 5));
    EXPECT_EQ(row(1), "Line 25");
    EXPECT_EQ(row(5), "Line 29");
    EXPECT_EQ(row(6), "Lin");
    for (int r = 7; r <= 24; ++r) EXPECT_EQ(row(r), "") << "row " << r;
    tmux->send_keys({"End"});
    ASSERT_TRUE(on_page(5, 5));
    EXPECT_EQ(row(1), "");
    tmux->send_keys({"PPage"});
    ASSERT_TRUE(on_page(4, 5));
    EXPECT_EQ(row(24), "");
    // What is gone is not found; the window stays.
    tmux->send_keys({"Home"});
    ASSERT_TRUE(on_page(1, 5));
    tmux->send_keys({"F1"});
    ASSERT_TRUE(tmux->wait_for_text("Enter Search String: "));
    tmux->send_keys({"-l", "Line 50"});
    tmux->send_keys({"Enter"});
    ASSERT_TRUE(tmux->wait_for_text("Search String Not Found"));
    EXPECT_EQ(row(1), "Line 1");
    // Grown again: each line as it was loaded (9 bytes from its start)
    // shows what now lies there.
    {
        // The block closes the stream, so the new bytes are in the file before the next key asks
        // for the page.
        std::ofstream grown(path, std::ios::binary | std::ios::app);
        grown << "e 30 and more\r\nnew text\r\n";
    }
    tmux->send_keys({"NPage"});
    ASSERT_TRUE(on_page(2, 5));
    EXPECT_EQ(row(6), "Line 30 a");
    EXPECT_EQ(row(7), "nd more");
    EXPECT_EQ(row(8), "new text");
    tmux->send_keys({"Escape"});
    EXPECT_TRUE(shell_printed("EXIT=0"));
}

TEST_P(KviewInTerminal, ReadsItsTextFromAPipeAndItsKeysFromTheTerminal) {
    start_shell();
    // The doubled backslashes reach printf as escapes, which it turns into CR, LF and tab.
    // Standard input is the pipe here, so the Escape further down can only come in through the
    // terminal.
    type_line("printf 'alpha\\r\\nbeta\\tgamma\\r\\n' | " + kview() + "; echo EXIT=$?");
    ASSERT_TRUE(on_page(1, 1));
    EXPECT_EQ(row(1), "alpha");
    EXPECT_EQ(row(2), "beta    gamma");
    // A text from a pipe has no name, so the status line ends with the help text.
    EXPECT_EQ(row(25), " Page   1/  1    " + HELP);
    tmux->send_keys({"Escape"});
    EXPECT_TRUE(shell_printed("EXIT=0"));
}

TEST_P(KviewInTerminal, AClosedStandardInputIsAnEmptyText) {
    start_shell();
    type_line(kview() + " <&-; echo EXIT=$?");
    // Even an empty text has its end line, and that is padded to one whole page.
    ASSERT_TRUE(on_page(1, 1)) << tmux->screen();
    EXPECT_EQ(row(1), "");
    tmux->send_keys({"Escape"});
    EXPECT_TRUE(shell_printed("EXIT=0"));
}

TEST_P(KviewInTerminal, ReadsLinesTypedAtTheTerminalUntilItsEndOfInput) {
    start_shell();
    type_line(kview() + "; echo EXIT=$?");
    // The command line followed by its line end shows that Enter has been taken, so what is typed
    // next is not added to the command.
    ASSERT_TRUE(tmux->wait_for_text("EXIT=$?\n"));
    type_line("typed one");
    type_line("typed\ttwo");
    // At the start of a line Ctrl-D makes the terminal report the end of input. That ends the
    // text, and kview then takes its keys from the same terminal.
    tmux->send_keys({"C-d"});
    ASSERT_TRUE(on_page(1, 1));
    EXPECT_EQ(row(1), "typed one");
    EXPECT_EQ(row(2), "typed   two");
    tmux->send_keys({"Escape"});
    EXPECT_TRUE(shell_printed("EXIT=0"));
}

TEST_P(KviewInTerminal, KeysTypedBeforeItStartsAreItsFirstKeys) {
    start_shell();
    // The sleep leaves time for the key to arrive before kview runs. It has to stay in the
    // terminal's input until kview reads it.
    type_line("sleep 0.5; " + kview() + " " + file("notes.txt", viewer_test::numbered_text(60)));
    tmux->send_keys({"NPage"});
    // There is no wait for page 1 here, as it may be passed too quickly to be seen.
    ASSERT_TRUE(on_page(2, 3));
    EXPECT_EQ(row(1), "Line 25");
}

TEST_P(KviewInTerminal, CtrlCIsAKeyAndChangesNothing) {
    start_shell();
    type_line(kview() + " " + file("notes.txt", viewer_test::numbered_text(60)) + "; echo EXIT=$?");
    ASSERT_TRUE(on_page(1, 3));
    // Typed together, Ctrl-C would take the key behind it along (as any
    // ordinary key does), so the next one goes once it has been read.
    tmux->send_keys({"C-c"});
    ASSERT_TRUE(tmux->wait_until_input_taken());
    tmux->send_keys({"NPage"});
    // Page 2 proves that kview is still running and that Ctrl-C did not move the window. As a
    // signal it would have ended the program.
    ASSERT_TRUE(on_page(2, 3));
    tmux->send_keys({"Escape"});
    EXPECT_TRUE(shell_printed("EXIT=0"));
}

TEST_P(KviewInTerminal, HomeAndEndFromATerminalTypeThatNamesThemOtherwise) {
    start_shell();
    // tmux sends the same sequences for Home and End whatever TERM says, while the entry for
    // xterm-256color lists others. Both keys must work all the same.
    type_line("TERM=xterm-256color " + kview() + " " + file("notes.txt", viewer_test::numbered_text(60)));
    ASSERT_TRUE(on_page(1, 3));
    tmux->send_keys({"End"});
    ASSERT_TRUE(on_page(3, 3));
    tmux->send_keys({"Home"});
    ASSERT_TRUE(on_page(1, 3));
}

TEST_P(KviewInTerminal, SaysFileNotFoundOnTheNormalScreen) {
    start_shell();
    type_line(kview() + " " + shell_quoted((dir / "missing.txt").string()) + "; echo EXIT=$?");
    // The message has a row of its own, and a missing file ends with status 0, unlike the refusals
    // below.
    EXPECT_TRUE(shell_printed("\nFile not found\nEXIT=0\nP$")) << tmux->screen();
}

TEST_P(KviewInTerminal, RefusesATerminalSmallerThan80By25) {
    struct Size {
        int columns, rows;
    };
    // Each size is one short in a single direction, so width and height are both tested at their
    // limits.
    for (const Size size : {Size{79, 25}, {80, 24}}) {
        // Starting again replaces the tmux session of the round before.
        start_shell(size.columns, size.rows);
        type_line(kview() + " " + file("notes.txt", "text\r\n") + "; echo EXIT=$?");
        ASSERT_TRUE(shell_printed("EXIT=1")) << tmux->screen();
        // The message names the size that was found. At 68 characters it fits into a row of 79, so
        // no line break gets into the search.
        EXPECT_NE(tmux->screen().find("kview: a terminal of " + std::to_string(size.columns) + " x " +
                                      std::to_string(size.rows) + " is too small; it needs at least 80 x 25"),
                  std::string::npos)
            << tmux->screen();
    }
}

TEST_P(KviewInTerminal, RefusesATerminalTypeWithoutAScreen) {
    struct Case {
        const char* type;
        const char* message;
    };
    // The first type is known but cannot place text on a screen; the second has no entry at all.
    // Each has its own message, and the longer text, 79 characters, still fits into one row.
    for (const Case c : {Case{"dumb", "kview: needs a full-screen terminal, but the terminal type \"dumb\" (TERM) cannot"},
                         {"no-such-terminal", "kview: does not know the terminal type \"no-such-terminal\" (TERM)"}}) {
        start_shell();
        type_line("TERM=" + std::string(c.type) + " " + kview() + " " + file("notes.txt", "text\r\n") +
                  "; echo EXIT=$?");
        ASSERT_TRUE(shell_printed("EXIT=1")) << tmux->screen();
        EXPECT_NE(tmux->screen().find(c.message), std::string::npos) << tmux->screen();
    }
}

TEST_P(KviewInTerminal, AReadFailureStopsWithARuntimeError) {
    start_shell();
    // Reading a process's own memory at offset 0 fails with an I/O error.
    type_line(kview() + " /proc/self/mem; echo EXIT=$?");
    // The number in the message is also the exit status. The path means kview's own memory, as
    // "self" is whichever process opens it.
    EXPECT_TRUE(shell_printed("\nRuntime error 031 at 0000:0B3E.\nEXIT=31\n")) << tmux->screen();
}

TEST_P(KviewInTerminal, MemoryRunningOutStopsWithRuntimeError203) {
#if KOBALT_SANITIZE
    GTEST_SKIP() << "the sanitizers need more address space than the limit leaves";
#endif
    // 12 million short lines need more than 30 MB for where they start
    // alone (4 bytes a line).
    std::string text;
    // 36 million bytes in all; reserving them at once spares the string from growing by repeated
    // copying.
    text.reserve(12'000'000 * 3);
    for (int i = 0; i < 12'000'000; ++i) text += "x\r\n";
    const std::string big = file("big.txt", text);
    start_shell();
    // The parentheses keep the limit, counted in units of 1024 bytes, away from the pane's own
    // shell. exec puts kview in the subshell's place, so the status echoed is kview's.
    type_line("(ulimit -v 30000; exec " + kview() + " " + big + "); echo EXIT=$?");
    ASSERT_TRUE(shell_printed("EXIT=203"));
    EXPECT_NE(tmux->screen().find("Runtime error 203 at 0000:0A17."), std::string::npos) << tmux->screen();
}

// The pid of the shell's one child, kview.
int child_of(int parent) {
    std::ifstream children("/proc/" + std::to_string(parent) + "/task/" + std::to_string(parent) + "/children");
    int pid = 0;
    children >> pid;
    return pid;
}

TEST_P(KviewInTerminal, ASignalThatEndsItPutsTheTerminalBack) {
    for (const int signal_number : {SIGTERM, SIGHUP, SIGINT}) {
        start_shell();
        use_short_commands();  // a line that wraps would move the rows
        const std::string before = "before";
        type_line("stty -g > " + before + "; echo MARKER-BEFORE");
        ASSERT_TRUE(shell_printed("MARKER-BEFORE\nP$"));
        type_line(kview() + " " + file("notes.txt", viewer_test::numbered_text(60)));
        ASSERT_TRUE(on_page(1, 3));
        const int pid = child_of(tmux->pane_pid());
        ASSERT_GT(pid, 0);
        ASSERT_EQ(::kill(pid, signal_number), 0);
        // The shell asks for its exit status once it is gone (after SIGINT
        // the shell would drop the rest of a command list).
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
        while (std::filesystem::exists("/proc/" + std::to_string(pid)) && std::chrono::steady_clock::now() < deadline) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        type_line("echo EXIT=$?");
        ASSERT_TRUE(shell_printed("EXIT=" + std::to_string(128 + signal_number))) << tmux->screen();
        EXPECT_EQ(row(2), "MARKER-BEFORE");  // the normal screen is back
        type_line("stty -g | cmp -s - " + before + " && echo SAME-$?");
        EXPECT_TRUE(shell_printed("SAME-0")) << "signal " << signal_number << "\n" << tmux->screen();
    }
}

// The parameter also becomes the end of the test's name. Only "dos" is compared in start_shell;
// any other value means the host's rules.
INSTANTIATE_TEST_SUITE_P(TextRules, KviewInTerminal, ::testing::Values("host", "dos"),
                         [](const ::testing::TestParamInfo<const char*>& info) { return std::string(info.param); });

}  // namespace
