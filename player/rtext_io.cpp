/*
 * Asks DOS whether input waits on a file and turns a refused call into a console condition. The
 * KEYPRESS without a file passes STANDARD_INPUT to the other, so both go through the same checks.
 */
#include "player/rtext_io.hpp"

#include "player/conditions.hpp"
#include "player/io_exceptions.hpp"

namespace RTEXT_IO {

using conditions::Frame;
using conditions::raise;

dos_services::KeystrokeInput initialise(Here call) {
    const Frame frame{"RTEXT_IO", call};
    dos_services::keep_standard_handles_open();
    return dos_services::KeystrokeInput{};
}

dos_services::Handle FCONVERT(const FILE_TYPE& FILE, Here call) {
    const Frame frame{"RTEXT_IO.FCONVERT", call};
    return FILE.HANDLE;
}

bool KEYPRESS(const FILE_TYPE& FILE, Here call) {
    const Frame frame{"RTEXT_IO.KEYPRESS", call};
    if (!FILE.IS_OPEN) raise(IO_EXCEPTIONS::STATUS_ERROR);
    if (FILE.MODE != FILE_MODE::IN_FILE) raise(IO_EXCEPTIONS::MODE_ERROR);
    const dos_services::Answer answer = dos_services::input_status(FCONVERT(FILE));
    if (answer.carry) {
        // Only a denied access carries a reason line with the file's name; other codes raise
        // USE_ERROR bare.
        if (answer.value == dos_services::ACCESS_DENIED) {
            raise(IO_EXCEPTIONS::MODE_ERROR, {IO_EXCEPTIONS::ACCESS_DENIED, false, 0, FILE.NAME});
        }
        raise(IO_EXCEPTIONS::USE_ERROR);
    }
    // AL is FFh or 00h; its bit 0 is the answer.
    return (answer.value & 1) != 0;
}

bool KEYPRESS(Here call) {
    const Frame frame{"RTEXT_IO.KEYPRESS", call};
    // A nested call, so a failure's trace holds two KEYPRESS frames.
    return KEYPRESS(STANDARD_INPUT);
}

}  // namespace RTEXT_IO
