#include "player/start_up.hpp"

#include "platform/dos_services/standard_input.hpp"
#include "player/command_line.hpp"
#include "player/conditions.hpp"
#include "player/dos_io.hpp"
#include "player/rtext_io.hpp"
#include "player/unhandled_report.hpp"
#include "player/voc_data.hpp"
#include "player/voc_io.hpp"
#include "player/voc_pc.hpp"
#include "player/voc_show.hpp"

namespace player {

int start(VOC_PC::PLAYBACK& playback) {
    return conditions::handle(
        [&] {
            DOS_IO::initialise();
            VOC_DATA::initialise();
            VOC_IO::initialise();
            COMMAND_LINE::initialise();
            const dos_services::KeystrokeInput keystrokes = RTEXT_IO::initialise();
            playback.initialise_sound(std::source_location::current());
            VOC_PC::initialise(playback);
            return voc_show::VOC_SHOW();
        },
        [](const conditions::Raised& raised) {
            conditions::write_unhandled_report(raised);
            return conditions::UNHANDLED_EXIT_CODE;
        });
}

}  // namespace player
