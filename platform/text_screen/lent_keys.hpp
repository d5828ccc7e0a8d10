#pragma once
// A keyboard lent to a child run that cannot reach it by itself (a window's;
// a terminal's or the PC's keyboard the child shares as it stands): the
// child hears of every key, and the keys stay with the keyboard.
namespace text_screen {

// What the child run offers the keyboard. Called from any thread while the
// keyboard is lent; never blocks.
class ChildKeys {
public:
    // A key came; the keyboard keeps it for the caller. The child's key
    // test sees a key waiting from now on (it never takes one).
    virtual void key_came() noexcept = 0;
    // Ctrl-C: the run is interrupted as Ctrl-C at a terminal interrupts its
    // foreground programs, the caller goes on.
    virtual void break_key() noexcept = 0;

protected:
    ChildKeys() = default;
    ~ChildKeys() = default;
};

// A keyboard that can be lent to a child run.
class KeyLender {
public:
    virtual ~KeyLender() = default;
    // From now on every key and Ctrl-C is told to `child` too; a key
    // already waiting is told at once.
    virtual void lend_keys(ChildKeys& child) = 0;
    // Tells `child` nothing more once it returns.
    virtual void take_keys_back() = 0;

protected:
    KeyLender() = default;
    KeyLender(const KeyLender&) = default;
    KeyLender& operator=(const KeyLender&) = default;
};

}  // namespace text_screen
