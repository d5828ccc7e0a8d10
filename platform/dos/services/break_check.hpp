#pragma once
// The console's Ctrl-Break check off, as the viewer wants it: neither the
// BIOS's Ctrl-Break (INT 1Bh) nor DOS's Ctrl-C (INT 23h) ends the program;
// the BIOS keyboard then gives the key as a code of its own.
namespace dos {

// Until the program ends; the BIOS's vector is given back on the way out.
void break_check_off();

}  // namespace dos
