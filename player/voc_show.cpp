#include "player/voc_show.hpp"

#include <string_view>

#include "player/command_line.hpp"
#include "player/conditions.hpp"
#include "player/text_io.hpp"
#include "player/voc_data.hpp"
#include "player/voc_io.hpp"
#include "player/voc_pc.hpp"

namespace {

using conditions::Frame;
using text_io::integer_image;
using text_io::put;
using VOC_DATA::BLOCK_KIND;
using VOC_DATA::VOICE_BLOCK;

constexpr std::string_view USAGE = "Usage: vorpa VOICEFILE";
constexpr std::string_view NOT_FOUND = "Sorry, can't find file ";
}  // namespace

void voc_show::describe(const VOICE_BLOCK& BLOCK) {
    switch (BLOCK.KIND) {
        case BLOCK_KIND::TERMINATOR:
        case BLOCK_KIND::VOICE_CONTINUATION:  // never delivered by the reader
            break;
        case BLOCK_KIND::VOICE_DATA:
            put("Sound:");
            put(integer_image(BLOCK.LENGTH).view());
            put(" bytes at");
            put(integer_image(BLOCK.RATE).view());
            put(" Hz, ");
            put(VOC_DATA::name_of(BLOCK.PACK));
            break;
        case BLOCK_KIND::SILENCE:
            put("Silence:");
            // DURATION counts 1/4096 s, hence the divisor: 6144 stands for 1.5 s.
            put(text_io::fixed_image(BLOCK.DURATION, 4096, 4).view());
            put(" s");
            break;
        case BLOCK_KIND::MARKER:
            put("Marker:");
            put(integer_image(BLOCK.MARK).view());
            break;
        case BLOCK_KIND::TEXT:
            put({BLOCK.CHARS.data(), BLOCK.CHARS.size()});
            break;
        case BLOCK_KIND::START_REPEAT:
            put("Repeat start, count:");
            put(integer_image(BLOCK.COUNT).view());
            break;
        case BLOCK_KIND::END_REPEAT:
            put("Repeat end");
            break;
    }
}

// The main procedure: HANDLE_BLOCK, nested in it, shares its FILE and
// handles one block a call until the terminator.
int voc_show::VOC_SHOW(std::source_location call) {
    const Frame frame{"VOC_SHOW", call};
    VOC_IO::VOC_FILE FILE;

    auto HANDLE_BLOCK = [&FILE](std::source_location here = std::source_location::current()) {
        const Frame nested{"VOC_SHOW.HANDLE_BLOCK", here};
        VOICE_BLOCK BLOCK;
        VOC_IO::READ(FILE, BLOCK);
        text_io::new_line();
        voc_show::describe(BLOCK);
        if (BLOCK.KIND == BLOCK_KIND::VOICE_DATA || BLOCK.KIND == BLOCK_KIND::SILENCE) VOC_PC::PLAY(BLOCK);
        return BLOCK.KIND == BLOCK_KIND::TERMINATOR ? BLOCK_STATE::FINISHED : BLOCK_STATE::MORE_TO_COME;
    };

    return conditions::handle(
        [&] {
            if (COMMAND_LINE::PARAMETER_COUNT() != 1) {
                put(USAGE);
                return 1;
            }
            VOC_IO::OPEN(FILE, COMMAND_LINE::PARAMETER(1).view());
            while (HANDLE_BLOCK() != BLOCK_STATE::FINISHED) {
            }
            VOC_IO::CLOSE(FILE);
            return 0;
        },
        [](const conditions::Raised& raised) {
            if (!raised.is(VOC_IO::NAME_ERROR)) conditions::raise_again(raised);
            put(NOT_FOUND);
            put(COMMAND_LINE::PARAMETER(1).view());
            return 1;
        });
}
