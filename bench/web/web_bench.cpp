// The web page's figures: navigation to the first picture, the site's size
// as a server sends it compressed, and the CPU the page takes while the
// player speaks the show's clip, beside the Linux player's in real time.
//   web_bench [runs]
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/run_program.hpp"
#include "tests/web/web_page.hpp"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Bytes of `data` at gzip's best, as a server that compresses sends them.
std::size_t gzipped_size(const std::string& data) {
    z_stream z{};
    deflateInit2(&z, Z_BEST_COMPRESSION, Z_DEFLATED, 15 + 16, 9, Z_DEFAULT_STRATEGY);
    std::vector<unsigned char> out(deflateBound(&z, data.size()) + 32);
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(data.data()));
    z.avail_in = static_cast<uInt>(data.size());
    z.next_out = out.data();
    z.avail_out = static_cast<uInt>(out.size());
    deflate(&z, Z_FINISH);
    const std::size_t size = z.total_out;
    deflateEnd(&z);
    return size;
}

std::string read_all(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The parent of a process, from /proc; 0 when it is gone.
int parent_of(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/stat");
    std::string line;
    std::getline(in, line);
    const auto close = line.rfind(')');
    if (close == std::string::npos) return 0;
    std::istringstream rest(line.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    return parent;
}

// The processes that the browser gives its pages: the programs, the page's
// script, its audio worklet and the thread that feeds the audio service.
bool is_page_process(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    return line.find("--type=renderer") != std::string::npos;
}

struct Cpu {
    double page = 0;     // the page's processes
    double browser = 0;  // every process of the browser, the page's among them
};

// CPU seconds (user and system) of every process below `root`.
Cpu cpu_below(int root) {
    const double tick = static_cast<double>(::sysconf(_SC_CLK_TCK));
    Cpu total;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::stoi(name);
        bool below = false;
        for (int p = parent_of(pid), hops = 0; p > 1 && hops < 20; p = parent_of(p), ++hops) below = below || p == root;
        if (!below) continue;
        std::ifstream in(entry.path() / "stat");
        std::string line;
        std::getline(in, line);
        const auto close = line.rfind(')');
        if (close == std::string::npos) continue;
        std::istringstream rest(line.substr(close + 2));
        std::string field;
        for (int i = 3; i <= 13; ++i) rest >> field;  // up to minflt..cmajflt
        unsigned long long user = 0, system = 0;
        rest >> user >> system;
        const double seconds = static_cast<double>(user + system) / tick;
        total.browser += seconds;
        if (is_page_process(pid)) total.page += seconds;
    }
    return total;
}

// Shares of a core over `wall` seconds.
Cpu shares(const Cpu& before, const Cpu& after, double wall) {
    return {100.0 * (after.page - before.page) / wall, 100.0 * (after.browser - before.browser) / wall};
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    std::printf("web_bench: the site in %s, %d runs each (medians)\n", KOBALT_SITE_DIR, runs);

    // The machine's load: other work on it moves the CPU figures.
    std::printf("load average at the start: %s", read_all("/proc/loadavg").c_str());

    // The site as a server sends it: each file compressed on its own, as
    // its precompressed copies beside it (gzip's best, brotli's), or at
    // gzip's best here where a copy is missing. The downloads (the sources,
    // the DOS folder) are counted apart: no visit fetches them.
    std::size_t plain = 0, gzipped = 0, brotli = 0, downloads = 0;
    for (const auto& entry : fs::recursive_directory_iterator(KOBALT_SITE_DIR)) {
        if (!entry.is_regular_file()) continue;
        const fs::path file = entry.path();
        if (file.filename() == "source.tar.gz" || file.parent_path().filename() == "dos") {
            downloads += fs::file_size(file);
            continue;
        }
        const std::string extension = file.extension().string();
        if (extension == ".gz" || extension == ".br" || file.filename() == ".stamp") continue;
        const std::string data = read_all(file);
        plain += data.size();
        const fs::path gz = file.string() + ".gz", br = file.string() + ".br";
        gzipped += fs::exists(gz) ? fs::file_size(gz) : gzipped_size(data);
        brotli += fs::exists(br) ? fs::file_size(br) : fs::exists(gz) ? fs::file_size(gz) : gzipped_size(data);
    }
    std::printf("site: %zu KB, %zu KB gzipped, %zu KB brotli (goal: at most 400 KB); its downloads apart: %zu KB\n", plain / 1024,
                gzipped / 1024, brotli / 1024, downloads / 1024);

    // From navigation to the first picture the page draws, as the page
    // itself measures it (performance.now() counts from navigation).
    std::vector<double> first;
    {
        web_test::WebPage page("?run=none");
        for (int i = 0; i < runs; ++i) {
            page.command("[\"open\", \"?\"]");
            std::string at = "null";
            for (int tries = 0; tries < 200 && at == "null"; ++tries) {
                at = page.text("kobaltPage.firstPicture()");
                if (at == "null") std::this_thread::sleep_for(10ms);
            }
            if (at != "null") first.push_back(std::stod(at));
        }
    }
    std::printf("first picture: %.0f ms after navigation (goal: at most 150)\n", median(first));

    // The clip on the page, in real time to the worklet: the CPU of the
    // page's processes, and of all the browser's (its audio service among
    // them), over the wall time. One page for all runs, after a first run
    // that compiles the player and lets the page settle (its service worker
    // takes the site meanwhile).
    std::vector<double> page_share, browser_share;
    web_test::WebPage clip_page("?run=none");
    clip_page.text("kobaltPage.run('vorpa', ['KOBALT.DAT'], {})");
    std::this_thread::sleep_for(3s);
    for (int i = 0; i < runs; ++i) {
        const Cpu before = cpu_below(clip_page.driver_pid());
        const auto start = std::chrono::steady_clock::now();
        clip_page.text("kobaltPage.run('vorpa', ['KOBALT.DAT'], {})");
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        const Cpu share = shares(before, cpu_below(clip_page.driver_pid()), wall.count());
        page_share.push_back(share.page);
        browser_share.push_back(share.browser);
    }
    std::printf("clip on the page: %.1f %% of a core (goal: at most 4); the whole browser: %.1f %%\n", median(page_share), median(browser_share));

    // The page at rest, for the share the browser takes anyway: on its black
    // screen before any run, and after the runs above (the sound stage
    // resting too).
    const auto at_rest = [](web_test::WebPage& page) {
        std::this_thread::sleep_for(3s);  // settled, as above
        const Cpu before = cpu_below(page.driver_pid());
        const auto start = std::chrono::steady_clock::now();
        std::this_thread::sleep_for(4s);
        const std::chrono::duration<double> wall = std::chrono::steady_clock::now() - start;
        return shares(before, cpu_below(page.driver_pid()), wall.count());
    };
    {
        web_test::WebPage page("?run=none");
        const Cpu before_any = at_rest(page);
        std::printf("the page at rest: %.1f %% of a core; the whole browser: %.1f %%\n", before_any.page, before_any.browser);
    }
    const Cpu after_runs = at_rest(clip_page);
    std::printf("the page at rest after the clip: %.1f %% of a core; the whole browser: %.1f %%\n", after_runs.page, after_runs.browser);

    // The same clip from the Linux player in real time, sound to nowhere at
    // the device's pace, as the terminal show plays it.
    std::vector<double> linux_share;
    const auto children_cpu = [] {
        rusage u{};
        ::getrusage(RUSAGE_CHILDREN, &u);
        return static_cast<double>(u.ru_utime.tv_sec + u.ru_stime.tv_sec) + (u.ru_utime.tv_usec + u.ru_stime.tv_usec) / 1e6;
    };
    for (int i = 0; i < runs; ++i) {
        test_support::RunOptions o;
        o.env = {{"VORPA_AUDIO", "none"}};
        const double before = children_cpu();
        const auto r = test_support::run(test_support::program("vorpa"), {std::string(KOBALT_SITE_DIR) + "/KOBALT.DAT"}, o);
        if (r.exit_code != 0) {
            std::fprintf(stderr, "web_bench: vorpa ended with %d\n", r.exit_code);
            return 1;
        }
        linux_share.push_back(100.0 * (children_cpu() - before) / r.elapsed.count());
    }
    std::printf("clip from the Linux player in real time (the terminal show's): %.1f %% of a core\n", median(linux_share));
    std::printf("load average at the end: %s", read_all("/proc/loadavg").c_str());
    return 0;
}
