// The title converter measured: on each picture of the set, the far view's
// SSIM and CIEDE2000 and the near view's SSIM, and the time, for the
// converter, chafa, img2txt and the per-cell limit; the means of the tuning
// part and the held-out part; the speed on a large and a small photograph.
//
//   title_bench [--only NAME] [--screens DIR]
//
// --screens writes DIR/title-NAME.png for two pictures: the source, chafa's
// screen and ours side by side, as a 4:3 monitor shows them.
#include <stb/stb_image_write.h>

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <string>
#include <vector>

#include "bench/title/anchors.hpp"
#include "bench/title/picture_set.hpp"
#include "maker/title/colour_space.hpp"
#include "maker/title/convert.hpp"
#include "maker/title/filters.hpp"
#include "maker/title/picture_fit.hpp"
#include "maker/title/vga_view.hpp"

namespace {

using namespace maker::title;
using title_bench::AnchorRun;
using title_bench::BenchPicture;

constexpr int ANCHORS = 4;
constexpr const char* ANCHOR_NAMES[ANCHORS] = {"ours", "chafa", "img2txt", "limit"};

struct Row {
    Score score;
    double seconds = 0;
};

template <typename F>
double seconds_of(F&& f) {
    const auto start = std::chrono::steady_clock::now();
    f();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool write_png(const std::string& path, const Picture& p) {
    return stbi_write_png(path.c_str(), p.width, p.height, 3, p.rgb.data(), p.width * 3) != 0;
}

// The side-by-side pictures' panels: 4:3, a little smaller than the screen.
constexpr int PANEL_W = 640, PANEL_H = 480;

// A picture in linear light at 4:3, as sRGB bytes in `into` from column x0.
void put_at_four_thirds(const RgbPlanes& planes, Picture& into, int x0) {
    const Plane* channels[3] = {&planes.red, &planes.green, &planes.blue};
    for (int c = 0; c < 3; ++c) {
        const Plane p = area_resize(*channels[c], PANEL_W, PANEL_H);
        for (int y = 0; y < PANEL_H; ++y) {
            for (int x = 0; x < PANEL_W; ++x) {
                const double v = linear_to_srgb(std::clamp(static_cast<double>(p.at(x, y)), 0.0, 1.0));
                into.rgb[static_cast<std::size_t>((y * into.width + x0 + x) * 3 + c)] = static_cast<std::uint8_t>(v * 255 + 0.5);
            }
        }
    }
}

void print_score(const Row& r) { std::printf(" %5.3f %5.2f %5.3f %6.3f |", r.score.far_ssim, r.score.far_delta_e, r.score.near_ssim, r.seconds); }

}  // namespace

int main(int argc, char** argv) {
    std::string only, screens;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        if (option == "--only") only = argv[i + 1];
        else if (option == "--screens") screens = argv[i + 1];
    }
    std::string error;
    const std::vector<BenchPicture> set = title_bench::picture_set(error);
    if (set.empty()) {
        std::fprintf(stderr, "title_bench: %s\n", error.c_str());
        return 1;
    }
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / ("title_bench." + std::to_string(getpid()));
    std::filesystem::create_directories(scratch);

    std::printf("%-11s |%s|%s|%s|%s\n", "picture", "  ours: far SSIM  dE  near   time |", " chafa: far SSIM  dE  near   time |",
                " img2txt                          |", " per-cell limit");
    std::vector<std::array<Row, ANCHORS>> rows;
    std::vector<bool> held;
    bool anchors_failed = false;
    for (const BenchPicture& b : set) {
        if (!only.empty() && b.name != only) continue;
        const std::string png = (scratch / (b.name + ".png")).string();
        write_png(png, b.picture);
        std::array<Row, ANCHORS> row;
        Screen ours{};
        row[0].seconds = seconds_of([&] { ours = convert_picture(b.picture, ConvertOptions{.fit = Fit::fill}); });
        row[0].score = score_screen(b.picture, ours);
        const AnchorRun chafa = title_bench::run_chafa(png);
        const AnchorRun caca = title_bench::run_img2txt(png);
        for (const AnchorRun* run : {&chafa, &caca}) {
            if (!run->error.empty()) {
                std::fprintf(stderr, "title_bench: %s\n", run->error.c_str());
                anchors_failed = true;
            }
        }
        row[1] = {score_screen(b.picture, chafa.screen), chafa.seconds};
        row[2] = {score_screen(b.picture, caca.screen), caca.seconds};
        Screen limit{};
        row[3].seconds = seconds_of([&] { limit = title_bench::per_cell_limit(b.picture); });
        row[3].score = score_screen(b.picture, limit);
        std::printf("%-10s%s|", b.name.c_str(), b.held_out ? "*" : " ");
        for (const Row& r : row) print_score(r);
        std::printf("\n");
        std::fflush(stdout);
        rows.push_back(row);
        held.push_back(b.held_out);

        if (!screens.empty() && (b.name == "astronaut" || b.name == "poster")) {
            Picture side{PANEL_W * 3, PANEL_H, std::vector<std::uint8_t>(PANEL_W * 3 * PANEL_H * 3)};
            put_at_four_thirds(fit_picture(b.picture, Fit::fill, tone_table(0, 1, 1)), side, 0);
            put_at_four_thirds(vga_view(chafa.screen), side, PANEL_W);
            put_at_four_thirds(vga_view(ours), side, 2 * PANEL_W);
            const std::string out = screens + "/title-" + b.name + ".png";
            if (!write_png(out, side)) std::fprintf(stderr, "title_bench: cannot write %s\n", out.c_str());
        }
    }

    // The means of each part and of the whole set.
    for (int part = 0; part < 3; ++part) {
        std::array<Row, ANCHORS> sum{};
        int n = 0;
        for (std::size_t i = 0; i < rows.size(); ++i) {
            if ((part == 0 && held[i]) || (part == 1 && !held[i])) continue;
            ++n;
            for (int a = 0; a < ANCHORS; ++a) {
                sum[static_cast<std::size_t>(a)].score.far_ssim += rows[i][static_cast<std::size_t>(a)].score.far_ssim;
                sum[static_cast<std::size_t>(a)].score.far_delta_e += rows[i][static_cast<std::size_t>(a)].score.far_delta_e;
                sum[static_cast<std::size_t>(a)].score.near_ssim += rows[i][static_cast<std::size_t>(a)].score.near_ssim;
                sum[static_cast<std::size_t>(a)].seconds += rows[i][static_cast<std::size_t>(a)].seconds;
            }
        }
        if (n == 0) continue;
        std::printf("%-11s|", part == 0 ? "mean tuned" : part == 1 ? "mean held*" : "mean all");
        for (Row& r : sum) {
            r.score.far_ssim /= n;
            r.score.far_delta_e /= n;
            r.score.near_ssim /= n;
            r.seconds /= n;
            print_score(r);
        }
        std::printf("\n");
    }

    // What the options do, over the same pictures.
    struct Variant {
        const char* name;
        ConvertOptions options;
    };
    const Variant variants[] = {
        {"default (--fill)", {.fit = Fit::fill}},
        {"--glyphs shades", {.fit = Fit::fill, .glyphs = GlyphSet::shades}},
        {"--glyphs blocks", {.fit = Fit::fill, .glyphs = GlyphSet::blocks}},
        {"--dither", {.fit = Fit::fill, .dither = true}},
        {"--blink", {.fit = Fit::fill, .blink = true}},
        {"for an .ans", {.fit = Fit::fill, .ansi_safe = true}},
    };
    std::printf("\noptions, mean of %s: far SSIM, far dE, near SSIM\n", only.empty() ? "all pictures" : only.c_str());
    for (const Variant& v : variants) {
        Score sum;
        int n = 0;
        for (const BenchPicture& b : set) {
            if (!only.empty() && b.name != only) continue;
            const Score s = score_screen(b.picture, convert_picture(b.picture, v.options));
            sum.far_ssim += s.far_ssim;
            sum.far_delta_e += s.far_delta_e;
            sum.near_ssim += s.near_ssim;
            ++n;
        }
        std::printf("  %-18s %5.3f %5.2f %5.3f\n", v.name, sum.far_ssim / n, sum.far_delta_e / n, sum.near_ssim / n);
    }
    std::printf("\n");

    // Speed: a photograph at 4000 × 3000 and at 640 × 480, ours beside chafa
    // (chafa's time includes reading its PNG; ours is shown with and without).
    if (only.empty()) {
        const Picture photo = set.front().picture;
        for (const auto& [w, h] : {std::pair{4000, 3000}, std::pair{640, 480}}) {
            const Picture big = title_bench::enlarged(photo, w, h);
            const std::string png = (scratch / ("speed.png")).string();
            write_png(png, big);
            double convert = 1e9, read_and_convert = 1e9;
            for (int repeat = 0; repeat < 3; ++repeat) {
                convert = std::min(convert, seconds_of([&] { (void)convert_picture(big, ConvertOptions{}); }));
                read_and_convert = std::min(read_and_convert, seconds_of([&] { (void)convert_picture(title_bench::read_picture(png), ConvertOptions{}); }));
            }
            double chafa = 1e9;
            for (int repeat = 0; repeat < 3; ++repeat) chafa = std::min(chafa, title_bench::run_chafa(png).seconds);
            std::printf("speed %4d x %4d: ours %.3f s (%.3f s with reading the PNG), chafa %.3f s (one thread, reading the PNG)\n", w, h,
                        convert, read_and_convert, chafa);
        }
    }
    std::filesystem::remove_all(scratch);
    return anchors_failed ? 1 : 0;
}
