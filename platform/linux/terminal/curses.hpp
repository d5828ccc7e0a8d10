#pragma once
// curses for the terminal backend, with the wide-character calls.
#define _XOPEN_SOURCE_EXTENDED 1
#include <curses.h>
#include <term.h>
