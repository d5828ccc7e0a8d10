#include "maker/title/title_command.hpp"

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <optional>

#include "maker/title/ansi_reader.hpp"
#include "maker/title/ansi_writer.hpp"
#include "maker/title/bin_format.hpp"
#include "maker/title/picture_reader.hpp"
#include "maker/title/screen_png.hpp"
#include "maker/title/title_options.hpp"

namespace maker::title {
namespace {

using Clock = std::chrono::steady_clock;

std::string seconds_since(Clock::time_point start) {
    char text[32];
    std::snprintf(text, sizeof text, "%.2f s", std::chrono::duration<double>(Clock::now() - start).count());
    return text;
}

bool ends_with_lower(const std::string& path, std::string_view extension) {
    if (path.size() <= extension.size()) return false;
    for (std::size_t i = 0; i < extension.size(); ++i) {
        char c = path[path.size() - extension.size() + i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
        if (c != extension[i]) return false;
    }
    return true;
}

std::string_view fit_name(Fit fit) { return fit == Fit::fit ? "fit" : fit == Fit::fill ? "fill" : "stretch"; }
std::string_view glyphs_name(GlyphSet glyphs) {
    return glyphs == GlyphSet::all ? "all glyphs" : glyphs == GlyphSet::shades ? "shades" : "blocks";
}

std::string file_name(const std::string& path) {
    const std::size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The screen and the report line's words about how it was made.
struct Made {
    Screen screen{};
    std::string how;
    std::vector<std::string> warnings;
};

Made made_from(const TitleRequest& request, Host& host) {
    const std::string& name = request.picture;
    const std::vector<std::uint8_t> bytes = host.files.read_whole(name);
    if (bytes.empty()) throw Refusal(name + ": is empty");
    const Clock::time_point start = Clock::now();
    const bool bin = ends_with_lower(name, ".bin");
    if (bin || ends_with_lower(name, ".ans")) {
        ArtistScreen read = bin ? read_bin(bytes, name) : read_ansi(bytes, name);
        Made made{read.screen, "80 x 25 cells, kept cell for cell, read in " + seconds_since(start), std::move(read.warnings)};
        if (!request.conversion_given.empty()) {
            std::string given;
            for (const std::string& option : request.conversion_given) given += (given.empty() ? "" : ", ") + option;
            made.warnings.push_back(name + ": kept cell for cell; " + given + " changes nothing");
        }
        return made;
    }
    const Picture picture = host.pictures.read(bytes, name);
    const std::string decoded = seconds_since(start);
    const Clock::time_point converting = Clock::now();
    Made made{convert_picture(picture, request.convert), {}, {}};
    const std::string converted = seconds_since(converting);
    const Score score = score_screen(picture, made.screen);
    made.how = std::to_string(picture.width) + " x " + std::to_string(picture.height) + " pixels read in " + decoded +
               "; " + std::string(fit_name(request.convert.fit)) + ", " + std::string(glyphs_name(request.convert.glyphs)) +
               (request.convert.dither ? ", dithered" : "") + (request.convert.blink ? ", bright backgrounds" : "") +
               ", converted in " + converted + "; " + score_words(score);
    return made;
}

std::vector<std::uint8_t> bytes_of(const Out& out, const Screen& screen, const TitleRequest& request) {
    switch (out.kind) {
    case OutKind::bin: return bin_bytes(screen);
    case OutKind::ans: return ansi_bytes(screen, file_name(request.picture));
    case OutKind::png: return screen_png(screen, request.aspect ? PngView::four_by_three : PngView::vga);
    }
    return {};
}

}  // namespace

int title_command(std::span<const std::string_view> arguments, Host& host) {
    TitleRequest request;
    try {
        request = parse_title_arguments(arguments);
    } catch (const UsageError& wrong) {
        host.report << "kobalt-make title: " << wrong.what() << "\n" << TITLE_USAGE;
        return 2;
    }
    if (request.help) {
        host.report << TITLE_USAGE;
        return 0;
    }

    // Everything is read, made and checked before the first OUT is written;
    // an OUT that cannot be written is said at once, before the picture is read.
    for (const Out& out : request.outs) host.files.check_writable(out.path);
    Made made = made_from(request, host);
    const bool has_ans = std::any_of(request.outs.begin(), request.outs.end(), [](const Out& o) { return o.kind == OutKind::ans; });
    if (has_ans) {
        if (const int changed = make_ansi_safe(made.screen); changed > 0) {
            made.warnings.push_back(request.picture + ": " + std::to_string(changed) + (changed == 1 ? " cell holds a glyph" : " cells hold glyphs") +
                                    " an .ans cannot carry (0, 7-10, 13, 26, 27); given the nearest ones it can, in every OUT");
        }
    }
    const bool has_png = std::any_of(request.outs.begin(), request.outs.end(), [](const Out& o) { return o.kind == OutKind::png; });
    if (request.aspect && !has_png) made.warnings.push_back("--aspect changes nothing without a .png OUT");
    std::vector<std::vector<std::uint8_t>> contents;
    for (const Out& out : request.outs) contents.push_back(bytes_of(out, made.screen, request));
    for (std::size_t i = 0; i < request.outs.size(); ++i) host.files.write_whole(request.outs[i].path, contents[i]);

    for (const std::string& warning : made.warnings) host.report << "kobalt-make title: warning: " << warning << "\n";
    host.report << "kobalt-make title: " << request.picture << ": " << made.how << "\n";
    return 0;
}

}  // namespace maker::title
