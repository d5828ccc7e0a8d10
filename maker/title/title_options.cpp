#include "maker/title/title_options.hpp"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <optional>

namespace maker::title {

const char* const TITLE_USAGE =
    "usage: kobalt-make title PICTURE OUT... [--fit | --fill | --stretch] [--glyphs all|shades|blocks]\n"
    "         [--dither | --no-dither] [--brightness -1..1] [--contrast 0..4] [--gamma 0.1..10]\n"
    "         [--blink | --no-blink] [--aspect]\n"
    "  OUT ends .bin (4000 bytes), .ans (ANSI with SAUCE) or .png (the VGA's picture). See kobalt-make(1).\n";

namespace {

std::string lower(std::string_view text) {
    std::string out(text);
    std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c + 32 : c); });
    return out;
}

std::optional<OutKind> kind_of(std::string_view path) {
    const std::string name = lower(path.substr(path.find_last_of('/') == std::string_view::npos ? 0 : path.find_last_of('/') + 1));
    if (name.ends_with(".bin") && name.size() > 4) return OutKind::bin;
    if (name.ends_with(".ans") && name.size() > 4) return OutKind::ans;
    if (name.ends_with(".png") && name.size() > 4) return OutKind::png;
    return std::nullopt;
}

// A number within [low, high], all of the text read.
double number_of(std::string_view option, std::string_view text, double low, double high) {
    const std::string copy(text);
    char* end = nullptr;
    const double value = copy.empty() ? NAN : std::strtod(copy.c_str(), &end);
    const auto range = [&] {
        const auto shown = [](double v) {
            std::string s = std::to_string(v);
            s.erase(s.find_last_not_of('0') + 1);
            if (s.ends_with('.')) s.pop_back();
            return s;
        };
        return shown(low) + " to " + shown(high);
    };
    if (copy.empty() || end != copy.c_str() + copy.size() || std::isnan(value)) {
        throw UsageError(std::string(option) + " " + copy + ": not a number (it takes " + range() + ")");
    }
    if (!(value >= low && value <= high)) {
        throw UsageError(std::string(option) + " " + copy + ": out of range (it takes " + range() + ")");
    }
    return value;
}

}  // namespace

TitleRequest parse_title_arguments(std::span<const std::string_view> arguments) {
    TitleRequest request;
    std::vector<std::string_view> positional;
    std::optional<std::string_view> fit_given;
    bool options_end = false;
    for (std::size_t i = 0; i < arguments.size(); ++i) {
        const std::string_view argument = arguments[i];
        if (options_end || !argument.starts_with("-") || argument == "-") {
            positional.push_back(argument);
            continue;
        }
        if (argument == "--") {
            options_end = true;
            continue;
        }
        if (argument == "--help" || argument == "-h") {
            request.help = true;
            return request;
        }
        const std::size_t equals = argument.find('=');
        const std::string_view name = argument.substr(0, equals);
        std::optional<std::string_view> attached;
        if (equals != std::string_view::npos) attached = argument.substr(equals + 1);
        const auto value = [&]() -> std::string_view {
            if (attached) return *attached;
            if (i + 1 >= arguments.size()) throw UsageError(std::string(name) + ": needs a value");
            return arguments[++i];
        };
        const auto flag = [&] {
            if (attached) throw UsageError(std::string(name) + ": takes no value");
        };
        ConvertOptions& c = request.convert;
        if (name == "--fit" || name == "--fill" || name == "--stretch") {
            flag();
            if (fit_given && *fit_given != name) throw UsageError(std::string(*fit_given) + " and " + std::string(name) + ": choose one");
            fit_given = name;
            c.fit = name == "--fit" ? Fit::fit : name == "--fill" ? Fit::fill : Fit::stretch;
        } else if (name == "--glyphs") {
            const std::string_view set = value();
            if (set == "all") {
                c.glyphs = GlyphSet::all;
            } else if (set == "shades") {
                c.glyphs = GlyphSet::shades;
            } else if (set == "blocks") {
                c.glyphs = GlyphSet::blocks;
            } else {
                throw UsageError("--glyphs " + std::string(set) + ": not a glyph set (it takes all, shades or blocks)");
            }
        } else if (name == "--dither" || name == "--no-dither") {
            flag();
            c.dither = name == "--dither";
        } else if (name == "--brightness") {
            c.brightness = number_of(name, value(), -1.0, 1.0);
        } else if (name == "--contrast") {
            c.contrast = number_of(name, value(), 0.0, 4.0);
        } else if (name == "--gamma") {
            c.gamma = number_of(name, value(), 0.1, 10.0);
        } else if (name == "--blink" || name == "--no-blink") {
            flag();
            c.blink = name == "--blink";
        } else if (name == "--aspect") {
            flag();
            request.aspect = true;
            continue;
        } else {
            throw UsageError(std::string(argument) + ": no such option");
        }
        request.conversion_given.emplace_back(name);
    }
    if (positional.empty()) throw UsageError("no PICTURE given");
    if (positional.size() < 2) throw UsageError("no OUT given");
    request.picture = positional[0];
    for (const std::string_view path : std::span(positional).subspan(1)) {
        const std::optional<OutKind> kind = kind_of(path);
        if (!kind) throw UsageError(std::string(path) + ": not a kind of OUT this command writes (it ends .bin, .ans or .png)");
        if (path == request.picture) throw UsageError(std::string(path) + ": is the PICTURE too; it would be written over");
        for (const Out& out : request.outs) {
            if (out.path == path) throw UsageError(std::string(path) + ": given twice");
        }
        request.outs.push_back({std::string(path), *kind});
        request.convert.ansi_safe = request.convert.ansi_safe || *kind == OutKind::ans;
    }
    return request;
}

}  // namespace maker::title
