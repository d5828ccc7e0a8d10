#pragma once
// Ctrl-Break and Ctrl-C, DOS's two break keys: the BIOS reports Ctrl-Break
// through INT 1Bh as the key goes down, DOS calls INT 23h when it meets
// either in one of its calls, and a Ctrl-C waits in the BIOS keyboard buffer
// as character 03h. Each ends the program with exit code 1 through its exit
// path, so that what the program changed (the speaker, the vectors) is put
// back first. The BIOS's report is only noted and the buffer only looked at
// by the poll: outside the keyboard interrupt, and within every pass of the
// speaker engine, which makes no DOS call that DOS could check. The player
// polls in its speaker port and its clock (speaker_timer.hpp, pc_clock.hpp),
// not in the DOS services that the launcher and the viewer share.
namespace dos {

inline constexpr int CTRL_BREAK_EXIT_CODE = 1;

// Takes over both vectors until the program ends.
void catch_ctrl_break();

// Ends the program when Ctrl-Break has been pressed since the start, or a
// Ctrl-C is the next key waiting (it is taken, as DOS takes it).
void end_if_break_pressed();

}  // namespace dos
