// vorpa: describes the blocks of a voice file and sounds them as a PC
// speaker would.
#include <csignal>
#include <new>

#include "platform/dos/program_prefix.hpp"
#include "player/command_line.hpp"
#include "player/conditions.hpp"
#include "player/dos_io.hpp"
#include "player/unhandled_report.hpp"
#include "player/voc_data.hpp"
#include "player/voc_io.hpp"
#include "player/voc_show.hpp"

int main(int argc, char** argv) {
    // Standard output is a DOS device: a reader that goes away is not a failure.
    std::signal(SIGPIPE, SIG_IGN);
    dos::set_command_tail(dos::make_command_tail(argc, argv));
    try {
        // Package initialisations, in the order the packages depend on each other.
        DOS_IO::initialise();
        VOC_DATA::initialise();
        VOC_IO::initialise();
        COMMAND_LINE::initialise();
        return VOC_SHOW();
    } catch (const conditions::Raised& raised) {
        conditions::write_unhandled_report(raised);
    } catch (const std::bad_alloc&) {
        conditions::write_unhandled_report(
            {&conditions::STORAGE_ERROR, __LINE__, {"   Out of memory", false, 0, {}}, conditions::current_trace()});
    }
    return conditions::UNHANDLED_EXIT_CODE;
}
