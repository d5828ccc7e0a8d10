// kview's speed on a large text: loading a 1,000,000-line file (about
// 60 MB) and showing its first page, and a search that finds nothing, with
// the peak memory. Prints its figures; judges nothing.
#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "platform/dos/files.hpp"
#include "platform/screen/console.hpp"
#include "platform/screen/memory_screen.hpp"
#include "viewer/document.hpp"
#include "viewer/text_source.hpp"
#include "viewer/viewer.hpp"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int LINE_COUNT = 1'000'000;
constexpr int RUNS = 5;

// Lines of words, about 58 characters and a CR LF each, some with tabs.
std::filesystem::path write_text(const std::filesystem::path& dir) {
    const std::filesystem::path path = dir / "large.txt";
    std::ofstream out(path, std::ios::binary);
    static const char* const words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and",
                                        "voice", "file", "block", "sound", "speaker", "page", "line", "text"};
    std::mt19937 random(1991);
    std::string line;
    for (int i = 0; i < LINE_COUNT; ++i) {
        line.clear();
        if (i % 7 == 0) line += '\t';
        while (line.size() < 52 + random() % 12) {
            line += words[random() % std::size(words)];
            line += ' ';
        }
        line += "\r\n";
        out << line;
    }
    return path;
}

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v[v.size() / 2];
}

long peak_kib() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

}  // namespace

int main() {
    const std::filesystem::path dir = std::filesystem::temp_directory_path() / ("kview-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::filesystem::path path = write_text(dir);
    const auto size_mb = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
    const long peak_before = peak_kib();

    std::vector<double> load_times;
    std::vector<double> search_times;
    viewer::LineNumber total_lines = 0;
    for (int run = 0; run < RUNS; ++run) {
        screen::MemoryScreen memory;
        screen::Console console(memory, memory);

        const Clock::time_point start = Clock::now();
        const dos::Answer opened = dos::open_file(path.c_str(), dos::Access::read_only);
        if (opened.carry) {
            std::fprintf(stderr, "cannot open %s\n", path.c_str());
            return 1;
        }
        viewer::TextSource source = viewer::TextSource::of_handle(opened.value);
        const viewer::Document document = viewer::LoadDocument(source);
        viewer::Viewer view(console, document, "LARGE.TXT");
        view.WriteStatusLine();
        view.ShowWindow(view.TopLine());
        load_times.push_back(seconds_since(start));
        total_lines = document.TotalLines;

        // F1 with a text that no line holds: the whole document is read.
        memory.type_text("zqxj");
        memory.type({screen::ordinary_key(screen::code::ENTER)});
        const Clock::time_point search_start = Clock::now();
        view.Find();
        search_times.push_back(seconds_since(search_start));
        if (view.TopLine() != 1 || !view.HelpPending()) {
            std::fprintf(stderr, "the search found something\n");
            return 1;
        }
        // Lines are read from the file while it is shown.
        dos::close(opened.value);
    }
    std::filesystem::remove_all(dir);

    std::printf("kview, %d lines (%.1f MB, TotalLines %lld), median of %d runs:\n", LINE_COUNT, size_mb,
                static_cast<long long>(total_lines), RUNS);
    std::printf("  load and show the first page: %.3f s (aim: under 1 s)\n", median(load_times));
    std::printf("  search that finds nothing:    %.3f s (aim: under 0.2 s)\n", median(search_times));
    std::printf("  peak memory: %.1f MB (%.1f MB before loading)\n", static_cast<double>(peak_kib()) / 1024.0,
                static_cast<double>(peak_before) / 1024.0);
    return 0;
}
