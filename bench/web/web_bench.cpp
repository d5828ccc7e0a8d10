// The web page's figures: navigation to the first picture, the site's size
// as a server sends it compressed, and the CPU the page takes while the
// player speaks the show's clip, beside the Linux player's in real time.
//   web_bench [runs [site]]
// (`site`: the site folder of another build, to compare; the build's own by default)
// The CPU is measured per process of the browser, by what each does (the
// page's renderer, the GPU process, the audio service), per thread from
// /proc, over the clip's run alone.
#include <sys/resource.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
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

// What the browser's process does, by its command line: the page's
// renderer (its script, the programs, its audio worklet), the GPU process
// (the compositor, which puts the canvas on the screen), the audio service
// (the utility process that takes the sound to the device), the browser
// itself, and its other helpers (network, storage).
enum Role { RENDERER, GPU, AUDIO, BROWSER, OTHER, ROLES };
constexpr const char* ROLE_NAMES[ROLES] = {"renderer", "GPU", "audio", "browser", "other"};

Role role_of(int pid) {
    std::ifstream in("/proc/" + std::to_string(pid) + "/cmdline", std::ios::binary);
    const std::string line{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (line.find("--type=renderer") != std::string::npos) return RENDERER;
    if (line.find("--type=gpu-process") != std::string::npos) return GPU;
    if (line.find("--utility-sub-type=audio.") != std::string::npos) return AUDIO;
    if (line.find("--type=") == std::string::npos) return BROWSER;
    return OTHER;
}

std::string first_line(const fs::path& p) {
    std::ifstream in(p);
    std::string line;
    std::getline(in, line);
    return line;
}

// A thread of the browser: its role, its name, the CPU it has had (from
// its schedstat, in nanoseconds: /proc's ticks of 10 ms are too coarse for
// a few seconds of a few per cent) and how often it has slept by itself
// (its wake-ups).
struct Thread {
    Role role = OTHER;
    std::string name;
    double seconds = 0;
    long long wakeups = 0;
};

using Threads = std::map<int, Thread>;

// Every thread of every process below `root`.
Threads threads_below(int root) {
    std::map<int, int> parents;
    for (const auto& entry : fs::directory_iterator("/proc")) {
        const std::string name = entry.path().filename().string();
        if (name.find_first_not_of("0123456789") != std::string::npos) continue;
        const int pid = std::stoi(name);
        parents[pid] = parent_of(pid);
    }
    Threads out;
    for (const auto& [pid, parent] : parents) {
        bool below = false;
        for (int p = parent, hops = 0; p > 1 && hops < 20 && !below; ++hops) {
            below = p == root;
            const auto up = parents.find(p);
            p = up == parents.end() ? 0 : up->second;
        }
        if (!below) continue;
        const Role role = role_of(pid);
        std::error_code gone;
        for (const auto& task : fs::directory_iterator(fs::path("/proc") / std::to_string(pid) / "task", gone)) {
            Thread t{role, first_line(task.path() / "comm")};
            std::istringstream schedstat(first_line(task.path() / "schedstat"));
            unsigned long long ns = 0;
            if (!(schedstat >> ns)) continue;
            t.seconds = static_cast<double>(ns) / 1e9;
            std::ifstream status(task.path() / "status");
            for (std::string line; std::getline(status, line);) {
                if (line.rfind("voluntary_ctxt_switches:", 0) == 0) t.wakeups = std::stoll(line.substr(24));
            }
            out[std::stoi(task.path().filename().string())] = t;
        }
    }
    return out;
}

// The machine's busy time (every core's, in seconds) from /proc/stat: the
// other work on this shared machine while a figure is measured.
double machine_busy_seconds() {
    std::istringstream cpu(first_line("/proc/stat"));
    std::string label;
    cpu >> label;
    unsigned long long field = 0, busy = 0;
    for (int i = 0; i < 8 && cpu >> field; ++i) {
        if (i != 3 && i != 4) busy += field;  // all but idle and iowait
    }
    return static_cast<double>(busy) / static_cast<double>(::sysconf(_SC_CLK_TCK));
}

// Shares of a core over a measured stretch, by role, and the threads'.
struct Stretch {
    double wall = 0;
    double roles[ROLES] = {};
    double machine_cores = 0;     // cores busy on the whole machine meanwhile
    std::vector<Thread> threads;  // each thread's share and wake-ups a second

    double goal_share() const { return roles[RENDERER] + roles[GPU] + roles[AUDIO]; }
    double browser_share() const {
        double all = 0;
        for (const double r : roles) all += r;
        return all;
    }
};

class Measure {
public:
    explicit Measure(int root) : root_(root), before_(threads_below(root)), machine_(machine_busy_seconds()) {}

    Stretch done() const {
        const Threads after = threads_below(root_);
        Stretch s;
        s.wall = std::chrono::duration<double>(std::chrono::steady_clock::now() - start_).count();
        s.machine_cores = (machine_busy_seconds() - machine_) / s.wall;
        // A thread gone meanwhile is missed for what it ran after `before_`
        // (the browser's threads live as long as their process).
        for (const auto& [tid, t] : after) {
            const auto was = before_.find(tid);
            Thread d = t;
            d.seconds = 100.0 * (t.seconds - (was == before_.end() ? 0 : was->second.seconds)) / s.wall;
            d.wakeups = static_cast<long long>((t.wakeups - (was == before_.end() ? 0 : was->second.wakeups)) / s.wall);
            s.roles[t.role] += d.seconds;
            s.threads.push_back(d);
        }
        return s;
    }

private:
    int root_;
    Threads before_;
    double machine_;
    std::chrono::steady_clock::time_point start_ = std::chrono::steady_clock::now();
};

// Medians of the runs, with their spread.
struct Spread {
    double median = 0, low = 0, high = 0;
};

Spread spread(std::vector<double> v) {
    if (v.empty()) return {};
    std::sort(v.begin(), v.end());
    return {v[v.size() / 2], v.front(), v.back()};
}

std::string shown(const Spread& s) {
    char text[64];
    std::snprintf(text, sizeof text, "%4.1f (%.1f-%.1f)", s.median, s.low, s.high);
    return text;
}

// The table's row of one way of playing the clip: each role, the goal's
// three together, the whole browser, and the machine's other work.
void print_row(const char* what, const std::vector<Stretch>& runs) {
    std::vector<double> by_role[ROLES], goal, browser, machine, wall;
    for (const Stretch& s : runs) {
        for (int r = 0; r < ROLES; ++r) by_role[r].push_back(s.roles[r]);
        goal.push_back(s.goal_share());
        browser.push_back(s.browser_share());
        machine.push_back(s.machine_cores);
        wall.push_back(s.wall);
    }
    std::printf("%-34s %s %s %s  %s  %s  %4.1f s  %4.1f\n", what, shown(spread(by_role[RENDERER])).c_str(),
                shown(spread(by_role[GPU])).c_str(), shown(spread(by_role[AUDIO])).c_str(), shown(spread(goal)).c_str(),
                shown(spread(browser)).c_str(), spread(wall).median, spread(machine).median);
}

// Where the time goes: the threads that took the most over all the runs
// (their shares and wake-ups a second averaged over the runs).
void print_threads(const char* what, const std::vector<Stretch>& runs) {
    std::map<std::pair<Role, std::string>, std::pair<double, double>> sums;
    for (const Stretch& s : runs) {
        for (const Thread& t : s.threads) {
            auto& sum = sums[{t.role, t.name}];
            sum.first += t.seconds / static_cast<double>(runs.size());
            sum.second += static_cast<double>(t.wakeups) / static_cast<double>(runs.size());
        }
    }
    std::vector<std::pair<double, std::string>> rows;
    for (const auto& [key, sum] : sums) {
        if (sum.first < 0.05) continue;
        char row[160];
        std::snprintf(row, sizeof row, "    %5.2f %%  %5.0f wake-ups/s  %-8s %s", sum.first, sum.second, ROLE_NAMES[key.first],
                      key.second.c_str());
        rows.emplace_back(sum.first, row);
    }
    std::sort(rows.rbegin(), rows.rend());
    std::printf("where the time goes, %s (threads of 0.05 %% and more, by name within their process's role):\n", what);
    for (const auto& row : rows) std::printf("%s\n", row.second.c_str());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 5;
    const std::string site = argc > 2 ? argv[2] : KOBALT_SITE_DIR;
    std::printf("web_bench: the site in %s, %d runs each (medians)\n", site.c_str(), runs);

    // The machine's load: other work on it moves the CPU figures.
    std::printf("load average at the start: %s", read_all("/proc/loadavg").c_str());

    // The site as a server sends it: each file compressed on its own, as
    // its precompressed copies beside it (gzip's best, brotli's), or at
    // gzip's best here where a copy is missing. The downloads (the sources,
    // the DOS folder) are counted apart: no visit fetches them; so is the
    // show maker's module (as sent compressed), fetched only when it is used.
    std::size_t plain = 0, gzipped = 0, brotli = 0, downloads = 0, maker = 0, plain_player = 0;
    for (const auto& entry : fs::recursive_directory_iterator(site)) {
        if (!entry.is_regular_file()) continue;
        const fs::path file = entry.path();
        if (file.filename() == "source.tar.gz" || file.parent_path().filename() == "dos") {
            downloads += fs::file_size(file);
            continue;
        }
        if (file.filename() == "kobalt-make.js.br" || file.filename() == "kobalt-make.wasm.br") maker += fs::file_size(file);
        // Of the player's two modules a visit fetches one: the one with
        // vectors where the browser has them (as here), the plain one apart.
        if (file.filename() == "vorpa.wasm.br" && fs::exists(fs::path(site) / "vorpa-simd.wasm")) plain_player += fs::file_size(file);
        if (file.stem() == "vorpa" && file.extension() == ".wasm" && fs::exists(fs::path(site) / "vorpa-simd.wasm")) continue;
        if (file.stem() == "vorpa.wasm" && fs::exists(fs::path(site) / "vorpa-simd.wasm")) continue;
        if (file.stem() == "kobalt-make" || file.stem().stem() == "kobalt-make") continue;
        const std::string extension = file.extension().string();
        if (extension == ".gz" || extension == ".br" || file.filename() == ".stamp") continue;
        const std::string data = read_all(file);
        plain += data.size();
        const fs::path gz = file.string() + ".gz", br = file.string() + ".br";
        gzipped += fs::exists(gz) ? fs::file_size(gz) : gzipped_size(data);
        brotli += fs::exists(br) ? fs::file_size(br) : fs::exists(gz) ? fs::file_size(gz) : gzipped_size(data);
    }
    std::printf(
        "site: %zu KB, %zu KB gzipped, %zu KB brotli (goal: at most 400 KB); its downloads apart: %zu KB; "
        "the show maker apart: %zu KB brotli; the plain player (for browsers without vectors) apart: %zu KB brotli\n",
        plain / 1024, gzipped / 1024, brotli / 1024, downloads / 1024, maker / 1024, plain_player / 1024);

    // From navigation to the first picture the page draws, as the page
    // itself measures it (performance.now() counts from navigation).
    std::vector<double> first;
    {
        web_test::WebPage page("?run=none", web_test::Autoplay::allowed, site);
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

    // The clip on the page, in real time to the worklet, as a visitor
    // meets it: in the show (the title on the screen, blinking where it
    // blinks, while the player speaks the clip), from the menu (the player's
    // lines and the line of how much has sounded), and the player run alone
    // with nothing on the screen. Measured from the moment the clip's run
    // starts to its end (clip_marks.js marks them in the page, unpolled),
    // after a first run that compiles the modules and lets the page settle.
    const std::string marks = std::string(KOBALT_BENCH_DIR) + "/clip_marks.js";
    const auto await_mark = [](web_test::WebPage& page, const std::string& name) { page.text("window." + name); };
    std::vector<Stretch> show_runs, menu_runs, alone_runs;
    {
        web_test::WebPage page("?run=none", web_test::Autoplay::allowed, site);
        page.command("[\"script\", " + web_test::quoted(marks) + "]");
        for (int i = 0; i <= runs; ++i) {
            page.text(
                "(window.started = kobaltBench.next('child'), window.ended = kobaltBench.next('childEnd'),"
                " window.rested = kobaltBench.next('soundEnd'), kobaltPage.run('kobalt', [], {}), 0)");
            await_mark(page, "started");
            const Measure measure(page.driver_pid());
            await_mark(page, "ended");
            if (i > 0) show_runs.push_back(measure.done());
            page.command("[\"click\", \"#stop\"]");  // the show's message and credits are no part of the clip
            await_mark(page, "rested");
        }
    }
    {
        web_test::WebPage page("?run=vorpa&file=NO-SUCH-FILE", web_test::Autoplay::allowed, site);  // the menu, at once
        page.command("[\"script\", " + web_test::quoted(marks) + "]");
        for (int i = 0; i <= runs; ++i) {
            std::this_thread::sleep_for(500ms);  // the menu back
            page.text("(window.started = kobaltBench.next('sound'), window.ended = kobaltBench.next('soundEnd'), 0)");
            page.drop_file(site + "/KOBALT.DAT");
            await_mark(page, "started");
            const Measure measure(page.driver_pid());
            await_mark(page, "ended");
            if (i > 0) menu_runs.push_back(measure.done());
            page.key("Enter");  // past "Press a key for the menu."
        }
    }
    web_test::WebPage clip_page("?run=none", web_test::Autoplay::allowed, site);
    clip_page.text("kobaltPage.run('vorpa', ['KOBALT.DAT'], {})");
    std::this_thread::sleep_for(3s);
    for (int i = 0; i < runs; ++i) {
        const Measure measure(clip_page.driver_pid());
        clip_page.text("kobaltPage.run('vorpa', ['KOBALT.DAT'], {})");
        alone_runs.push_back(measure.done());
    }

    // The page at rest, for the share the browser takes anyway: on its black
    // screen before any run, and after the runs above (the sound stage
    // resting too).
    const auto at_rest = [](web_test::WebPage& page) {
        std::this_thread::sleep_for(3s);  // settled, as above
        const Measure measure(page.driver_pid());
        std::this_thread::sleep_for(4s);
        return measure.done();
    };
    std::vector<Stretch> rest_before, rest_after;
    {
        web_test::WebPage page("?run=none", web_test::Autoplay::allowed, site);
        rest_before.push_back(at_rest(page));
    }
    rest_after.push_back(at_rest(clip_page));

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
        const auto r = test_support::run(test_support::program("vorpa"), {site + "/KOBALT.DAT"}, o);
        if (r.exit_code != 0) {
            std::fprintf(stderr, "web_bench: vorpa ended with %d\n", r.exit_code);
            return 1;
        }
        linux_share.push_back(100.0 * (children_cpu() - before) / r.elapsed.count());
    }
    const Spread linux_figure = spread(linux_share);

    std::printf("\nCPU, %% of one core: median (lowest-highest) of %d runs; the goal is the renderer, GPU and audio processes together\n",
                runs);
    std::printf("%-34s %-15s %-15s %-15s  %-15s  %-15s  %-6s  %s\n", "", "renderer", "GPU", "audio", "together (<= 4)", "whole browser",
                "wall", "machine (cores busy)");
    print_row("the show's clip (title on screen)", show_runs);
    print_row("the clip from the menu's player", menu_runs);
    print_row("the player alone, no screen", alone_runs);
    std::printf("%-34s %-15s %-15s %-15s  %s\n", "the Linux player, real time", "", "", "", shown(linux_figure).c_str());
    print_row("the page at rest, before any run", rest_before);
    print_row("the page at rest, after the runs", rest_after);
    print_threads("the show's clip", show_runs);
    print_threads("the clip from the menu's player", menu_runs);
    print_threads("the page at rest, after the runs", rest_after);

    std::printf("load average at the end: %s", read_all("/proc/loadavg").c_str());
    return 0;
}
