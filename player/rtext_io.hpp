#pragma once
// RTEXT_IO: console utilities beside the text layer. KEYPRESS tells whether a
// character waits on a text file open for input, without waiting and without
// reading it.
#include <source_location>
#include <string_view>

#include "platform/dos_services/files.hpp"
#include "platform/dos_services/standard_input.hpp"

namespace RTEXT_IO {

using Here = std::source_location;

enum class FILE_MODE : std::uint8_t { IN_FILE, OUT_FILE };

// A text file object of the text layer, as far as KEYPRESS needs it.
struct FILE_TYPE {
    dos_services::Handle HANDLE = 0;
    bool IS_OPEN = false;
    FILE_MODE MODE = FILE_MODE::IN_FILE;
    std::string_view NAME;  // as failure reports name it
};

// Standard input, open for the whole run on DOS handle 0.
inline constexpr FILE_TYPE STANDARD_INPUT{0, true, FILE_MODE::IN_FILE, "STI:"};

// KEYPRESS of standard input.
bool KEYPRESS(Here call = Here::current());
// TRUE when DOS reports FILE ready for input: a character waits, or a disk
// file is not at its end. Never blocks, never takes the character.
bool KEYPRESS(const FILE_TYPE& FILE, Here call = Here::current());
// The text layer's reference of FILE for the DOS call: its handle.
dos_services::Handle FCONVERT(const FILE_TYPE& FILE, Here call = Here::current());

// The package's start-up: standard input exists, and a terminal there hands
// over each keystroke without echo until the returned object goes.
[[nodiscard]] dos_services::KeystrokeInput initialise(Here call = Here::current());

}  // namespace RTEXT_IO
