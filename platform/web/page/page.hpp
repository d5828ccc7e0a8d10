#pragma once
// What a program asks of the page it runs in. The page keeps one keyboard
// queue for every program it runs, so a key the player only tests is still
// there for the launcher; the waits give the page's event loop its turn
// (the program is suspended, not spinning).
#include <cstddef>
#include <cstdint>

extern "C" {
// Keys as the BIOS gives them: code | scan << 8.
int kobalt_page_key_waiting();
int kobalt_page_take_key();
// Returns when a key waits or `milliseconds` have passed.
void kobalt_page_wait_for_key(int milliseconds);
void kobalt_page_sleep(int milliseconds);

// The text screen's cells (a character and an attribute each, row by row,
// as the page's screen holds them) and its cursor, to be shown.
void kobalt_page_show(const std::uint8_t* cells, int column, int row, int cursor_visible);

// Bytes the program writes to its standard output.
void kobalt_page_output(const char* bytes, std::size_t count);

// 48 kHz samples for the audio stage; how long until all written is heard,
// in samples (the browser's own delay to its output among them).
void kobalt_page_audio_write(const std::int16_t* samples, std::size_t count);
double kobalt_page_audio_waiting();
// How far ahead of what is heard the audio stage takes what it plays next,
// in samples: its burst and the browser's delay (0 while it is silent).
double kobalt_page_audio_burst();

// The page's command interpreter: runs the program file `program` of this
// program's folder with `parameter`, its output sent to the null device,
// and waits for it. The exit code (one of the page's own when the program
// cannot be started, said on the page), or -1 when there is no such program.
int kobalt_page_run(const char* program, const char* parameter);
}
