#pragma once
// Ctrl-Break: the BIOS reports it through INT 1Bh as the key goes down, DOS
// through INT 23h when it meets Ctrl-C or Ctrl-Break in one of its calls.
// Both end the program with exit code 1 through its exit path, so that what
// the program changed (the speaker, the vectors) is put back first. The
// BIOS's report is only noted, and acted on at the next poll: outside the
// keyboard interrupt, and within a pass of the speaker engine.
namespace dos {

inline constexpr int CTRL_BREAK_EXIT_CODE = 1;

// Takes over both vectors until the program ends.
void catch_ctrl_break();

// Ends the program when Ctrl-Break has been pressed since the start.
void end_if_break_pressed();

}  // namespace dos
