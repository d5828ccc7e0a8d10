#include "bench/title/anchors.hpp"

#include <array>
#include <chrono>
#include <cstdio>
#include <memory>

#include "maker/title/cell_choice.hpp"
#include "maker/title/cell_targets.hpp"
#include "maker/title/picture_fit.hpp"
#include "platform/text_screen/code_page_437.hpp"
#include "platform/text_screen/pc_colours.hpp"

namespace title_bench {

using maker::title::Screen;

namespace {

// What a command prints, and how long it took.
AnchorRun run_command(const std::string& command, bool utf8) {
    AnchorRun run;
    const auto start = std::chrono::steady_clock::now();
    std::unique_ptr<FILE, int (*)(FILE*)> pipe(popen(command.c_str(), "r"), pclose);
    if (!pipe) {
        run.error = "cannot run: " + command;
        return run;
    }
    std::string output;
    std::array<char, 65536> buffer{};
    while (const std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe.get())) output.append(buffer.data(), n);
    const int status = pclose(pipe.release());
    run.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    if (status != 0 || output.empty()) run.error = "failed: " + command;
    run.screen = screen_of_ansi(output, utf8);
    return run;
}

// The PC colour of a terminal colour number 0-7 (the terminal puts red and
// blue the other way round).
int pc_colour_of_terminal(int terminal) {
    for (int pc = 0; pc < 8; ++pc) {
        if (text_screen::terminal_colour_of(pc) == terminal) return pc;
    }
    return 7;
}

// The glyph showing the other pixels of a glyph, where code page 437 has one.
int inverse_glyph(std::uint8_t g) {
    switch (g) {
        case 0x20: return 0xDB;
        case 0xDB: return 0x20;
        case 0xDC: return 0xDF;
        case 0xDF: return 0xDC;
        case 0xDD: return 0xDE;
        case 0xDE: return 0xDD;
        default: return -1;
    }
}

}  // namespace

Screen screen_of_ansi(const std::string& output, bool utf8) {
    Screen screen{};
    for (std::size_t i = 0; i < screen.size(); i += 2) {
        screen[i] = ' ';
        screen[i + 1] = 0x07;
    }
    int fg = 7, bg = 0, column = 0, row = 0;
    bool bold = false, blink = false, reverse = false;
    auto put = [&](std::uint8_t glyph) {
        if (column >= 80 || row >= 25) return;
        int f = fg + (bold ? 8 : 0), b = bg + (blink ? 8 : 0);
        if (reverse) {
            const int inverse = inverse_glyph(glyph);
            if (inverse >= 0) {
                glyph = static_cast<std::uint8_t>(inverse);
            } else {
                std::swap(f, b);
                // A bright background is the blink bit; the measure draws it.
            }
        }
        const std::size_t cell = static_cast<std::size_t>(row * 80 + column) * 2;
        screen[cell] = glyph;
        screen[cell + 1] = static_cast<std::uint8_t>(((b & 7) << 4) | (f & 15) | (b >= 8 ? 0x80 : 0));
        ++column;
    };
    for (std::size_t i = 0; i < output.size();) {
        const auto byte = static_cast<unsigned char>(output[i]);
        if (byte == 0x1B && i + 1 < output.size() && output[i + 1] == '[') {
            std::size_t j = i + 2;
            std::string params;
            while (j < output.size() && ((output[j] >= '0' && output[j] <= '9') || output[j] == ';' || output[j] == '?')) params += output[j++];
            const char final_byte = j < output.size() ? output[j] : 0;
            i = j + 1;
            if (final_byte != 'm') continue;
            std::size_t p = 0;
            do {
                const std::size_t end = params.find(';', p);
                const std::string part = params.substr(p, end == std::string::npos ? std::string::npos : end - p);
                const int code = part.empty() ? 0 : std::stoi(part);
                if (code == 0) fg = 7, bg = 0, bold = blink = reverse = false;
                else if (code == 1) bold = true;
                else if (code == 5) blink = true;
                else if (code == 7) reverse = true;
                else if (code == 22) bold = false;
                else if (code == 25) blink = false;
                else if (code == 27) reverse = false;
                else if (code >= 30 && code <= 37) fg = pc_colour_of_terminal(code - 30);
                else if (code == 39) fg = 7;
                else if (code >= 40 && code <= 47) bg = pc_colour_of_terminal(code - 40);
                else if (code == 49) bg = 0;
                else if (code >= 90 && code <= 97) fg = pc_colour_of_terminal(code - 90), bold = true;
                else if (code >= 100 && code <= 107) bg = pc_colour_of_terminal(code - 100), blink = true;
                p = end == std::string::npos ? params.size() : end + 1;
            } while (p < params.size());
            continue;
        }
        if (byte == '\n') {
            ++row;
            column = 0;
            ++i;
            continue;
        }
        if (byte == '\r') {
            column = 0;
            ++i;
            continue;
        }
        if (!utf8 || byte < 0x80) {
            if (byte >= 0x20 || !utf8) put(byte);
            ++i;
            continue;
        }
        // One UTF-8 sequence.
        const int length = byte >= 0xF0 ? 4 : byte >= 0xE0 ? 3 : 2;
        char32_t symbol = static_cast<char32_t>(byte & (0x3F >> (length - 1)));
        for (int k = 1; k < length && i + static_cast<std::size_t>(k) < output.size(); ++k) {
            symbol = (symbol << 6) | (static_cast<unsigned char>(output[i + static_cast<std::size_t>(k)]) & 0x3F);
        }
        i += static_cast<std::size_t>(length);
        put(text_screen::code_page_437_of(symbol).value_or('?'));
    }
    return screen;
}

AnchorRun run_chafa(const std::string& png_path) {
    // Every symbol of code page 437 beyond ASCII that chafa may choose.
    std::string symbols = "ascii";
    for (int code = 0x80; code < 0x100; ++code) {
        char hex[16];
        std::snprintf(hex, sizeof hex, "+0x%X", static_cast<unsigned>(text_screen::unicode_of(static_cast<std::uint8_t>(code))));
        symbols += hex;
    }
    return run_command("chafa -f symbols -c 16/8 -p off -w 9 --color-space din99d --polite on --threads 1 --stretch -s 80x25 --symbols '" +
                           symbols + "' '" + png_path + "'",
                       true);
}

AnchorRun run_img2txt(const std::string& png_path) { return run_command("img2txt -W 80 -H 25 -f ansi '" + png_path + "'", false); }

Screen per_cell_limit(const maker::title::Picture& picture) {
    using namespace maker::title;
    const ConvertOptions options{.fit = Fit::fill};
    const CellChooser chooser(options, ChoiceSettings{.far_lightness = 1.0f, .near = 0.0f, .pairs_judged = 16 * 8});
    const std::vector<CellMeans> means = cell_means(fit_picture(picture, Fit::fill, tone_table(0, 1, 1)));
    Screen screen{};
    for (std::size_t i = 0; i < means.size(); ++i) {
        const CellChoice c = chooser.choose(cell_target(means[i]));
        screen[2 * i] = c.glyph;
        screen[2 * i + 1] = c.attribute();
    }
    return screen;
}

}  // namespace title_bench
