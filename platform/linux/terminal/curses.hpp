#pragma once
// curses for the terminal backend. curses calls its screen record
// `struct screen`, the name of this project's namespace for the text
// screen; the tag is renamed here, for these files only. Only pointers to
// it cross into the library, so nothing else changes.
#define _XOPEN_SOURCE_EXTENDED 1
#define screen curses_screen
#include <curses.h>
#include <term.h>
#undef screen
