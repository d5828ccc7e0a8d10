// PORT61.EXE: ends with the speaker's gate and line bits (port 61h, bits 0
// and 1) as its exit code, so that a batch can see the speaker left off.
#include "platform/dos/pc/pc_ports.hpp"

extern "C" int main() { return dos::in_byte(pc::SPEAKER_PORT) & 3; }
