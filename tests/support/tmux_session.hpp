#pragma once
// A program in a real terminal: a tmux session of 80 x 25 on a server of
// its own (own socket, in a folder of its own given as TMUX_TMPDIR), which
// the session kills when it goes, removing the folder. Tests type
// with send_keys and read the screen with capture-pane, polling for what
// they expect instead of sleeping.
#include <chrono>
#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"

namespace test_support {

class TmuxSession {
public:
    // Runs `shell_command` (through sh) in a new 80 x 25 session.
    explicit TmuxSession(const std::string& shell_command, int columns = 80, int rows = 25);
    ~TmuxSession();
    TmuxSession(const TmuxSession&) = delete;
    TmuxSession& operator=(const TmuxSession&) = delete;

    // The screen as text, one line per row (capture-pane -p).
    std::string screen() const;
    // The same with the colours as SGR escape sequences (capture-pane -p -e).
    std::string screen_with_colours() const;
    std::vector<std::string> rows() const;

    // tmux key names or literal text: send_keys({"x"}), send_keys({"Escape"}).
    void send_keys(const std::vector<std::string>& keys) const;

    // Polls the screen until `ready` holds or `timeout` passes; true when it held.
    bool wait_for(const std::function<bool(const std::string& screen)>& ready,
                  std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;
    bool wait_for_text(const std::string& text, std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // Waits until the program in the pane has read every byte typed so far,
    // for a key whose effect cannot be seen on the screen. A program that
    // takes a second key when one is already waiting would otherwise see the
    // next send_keys arrive with it.
    bool wait_until_input_taken(std::chrono::milliseconds timeout = std::chrono::seconds(20)) const;

    // The process id of the program tmux started (the shell of the pane).
    int pane_pid() const;
    // A tmux format of the pane, such as "#{cursor_flag}" or "#{alternate_on}".
    std::string pane_format(const std::string& format) const;

private:
    std::string tmux(const std::vector<std::string>& args) const;

    TempDir socket_folder_;
    std::string socket_;
};

// A text with single quotes made safe for sh.
std::string shell_quoted(const std::string& text);

}  // namespace test_support
