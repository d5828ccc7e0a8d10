#pragma once
// A text screen, keyboard and clock kept in memory, for tests: the screen
// is only its cells and cursor, the keys come from a script, and pauses
// advance a simulated clock.
//
// Keys are typed in bursts, in the order of the script. A burst is all
// typed at once: while its keys last, "key pending" is true and "read key"
// takes them without waiting. An untimed burst is typed when the program
// next waits for a key with none pending; a timed burst is typed at its
// moment on the simulated clock, whether or not the program is waiting
// (a read that waits moves the clock on to it). When the script has no key left
// for a waiting "read key", it throws KeysExhausted, so a test can stop a
// program anywhere and look at its screen; or, once `close` is called, the
// keyboard is closed after the script (as a window that is closed).
#include <chrono>
#include <deque>
#include <initializer_list>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "platform/text_screen/clock.hpp"
#include "platform/text_screen/keyboard.hpp"
#include "platform/text_screen/text_screen.hpp"

namespace text_screen {

struct KeysExhausted : std::runtime_error {
    KeysExhausted() : std::runtime_error("the key script has no key left") {}
};

// What the display showed at a wait: kept when frame recording is on and the
// picture differs from the last frame kept.
struct Frame {
    std::chrono::milliseconds at;
    VideoMemory cells;
    CursorPosition cursor;
    bool cursor_visible;
};

class MemoryScreen final : public TextScreen, public Keyboard, public Clock {
public:
    MemoryScreen() = default;

    // The script.
    void type(std::initializer_list<Key> burst);
    void type(std::vector<Key> burst);
    // Each character of `text` as an ordinary key, all in one burst.
    void type_text(std::string_view text);
    void type_at(std::chrono::milliseconds moment, std::vector<Key> burst);
    bool keys_left() const { return !waiting_.empty() || !bursts_.empty(); }
    // The keyboard closes once the script's keys are all read.
    void close() { closing_ = true; }

    void show() override;
    Key read_key() override;
    bool key_pending() override;
    bool closed() override;
    void pause(std::chrono::milliseconds duration) override;

    std::chrono::milliseconds now() const { return now_; }
    int shows() const { return shows_; }
    void record_frames(bool on) { recording_ = on; }
    const std::vector<Frame>& frames() const { return frames_; }

private:
    struct Burst {
        std::vector<Key> keys;
        bool timed = false;
        std::chrono::milliseconds at{0};
    };
    void type_due_bursts();

    std::deque<Key> waiting_;   // typed, not yet taken
    std::deque<Burst> bursts_;  // not yet typed
    std::chrono::milliseconds now_{0};
    bool closing_ = false;
    int shows_ = 0;
    bool recording_ = false;
    std::vector<Frame> frames_;
};

}  // namespace text_screen
