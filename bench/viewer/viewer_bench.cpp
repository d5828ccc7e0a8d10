// kview beside less on large texts, in a real terminal (tmux, 80 x 25):
// the time to the first page and to the end of a search that finds
// nothing, and the peak resident memory, for texts of 1,000,000 and
// 10,000,000 lines as a file and through a pipe. Prints its figures;
// judges nothing.
//
//   viewer_bench [runs [lines...]]   (median of `runs`, 3 when not given;
//                                      1,000,000 and 10,000,000 lines)
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;
namespace fs = std::filesystem;

std::string quoted(const std::string& text) {
    std::string q = "'";
    for (const char c : text) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return q + "'";
}

// The output of a shell command.
std::string output_of(const std::string& command) {
    std::string out;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return out;
    char buffer[4096];
    std::size_t n = 0;
    while ((n = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) out.append(buffer, n);
    ::pclose(pipe);
    return out;
}

// One tmux server of its own with one 80 x 25 shell.
class Terminal {
public:
    Terminal() : socket_("kview-bench-" + std::to_string(::getpid())) {
        tmux("new-session -d -x 80 -y 25 -s bench " +
             quoted("unset KVIEW_TEXT LESS LESSOPEN; LESSHISTFILE=- HISTFILE=/dev/null PS1='P$ ' exec bash --norc --noprofile"));
        wait_for([](const std::string& s) { return s.find("P$") != std::string::npos; });
    }
    ~Terminal() { tmux("kill-server"); }
    Terminal(const Terminal&) = delete;
    Terminal& operator=(const Terminal&) = delete;

    std::string screen() const { return tmux("capture-pane -p -t bench"); }
    void keys(const std::string& keys) const { tmux("send-keys -t bench " + keys); }
    void text(const std::string& text) const { tmux("send-keys -t bench -l " + quoted(text)); }
    // Polls until the screen shows what `ready` wants; false after 120 s.
    bool wait_for(const std::function<bool(const std::string&)>& ready) const {
        const auto deadline = Clock::now() + std::chrono::seconds(120);
        while (Clock::now() < deadline) {
            if (ready(screen())) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return false;
    }
    bool wait_for_text(const std::string& text) const {
        return wait_for([&](const std::string& s) { return s.find(text) != std::string::npos; });
    }
    // The shell's child named `name`, or 0.
    int pid_of(const std::string& name) const {
        const std::string shell = tmux("display-message -p -t bench '#{pane_pid}'");
        std::istringstream children(output_of("cat /proc/" + std::to_string(std::stoi(shell)) + "/task/*/children"));
        for (int pid = 0; children >> pid;) {
            std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
            std::string command;
            if (std::getline(comm, command) && command == name) return pid;
        }
        return 0;
    }

private:
    std::string tmux(const std::string& args) const { return output_of("tmux -L " + socket_ + " -f /dev/null " + args + " 2>/dev/null"); }

    std::string socket_;
};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Peak resident memory of a process, in MB.
double peak_mb(int pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) return std::stod(line.substr(6)) / 1024.0;
    }
    return 0;
}

// Lines of words, about 58 characters and a CR LF each, some with tabs.
void write_text(const fs::path& path, int lines) {
    std::ofstream out(path, std::ios::binary);
    static const char* const words[] = {"the", "quick", "brown", "fox", "jumps", "over", "lazy", "dog", "and",
                                        "voice", "file", "block", "sound", "speaker", "page", "line", "text"};
    std::mt19937 random(1991);
    std::string line;
    std::string block;
    for (int i = 0; i < lines; ++i) {
        line.clear();
        if (i % 7 == 0) line += '\t';
        while (line.size() < 52 + random() % 12) {
            line += words[random() % std::size(words)];
            line += ' ';
        }
        line += "\r\n";
        block += line;
        if (block.size() > (1 << 20)) {
            out << block;
            block.clear();
        }
    }
    out << block;
}

struct Figures {
    double first_page = 0;
    double search = 0;
    double peak = 0;
};

struct Program {
    const char* name;
    // The command that shows `file` (a shell word).
    std::function<std::string(const std::string& file, bool pipe)> command;
    std::function<bool(const std::string& screen)> first_page_shown;
    std::function<void(const Terminal&)> start_search;  // up to the Enter that starts it
    const char* not_found;
    const char* quit_keys;
};

Figures measure(const Terminal& terminal, const Program& program, const std::string& file, bool pipe) {
    Figures f;
    terminal.text("clear");
    terminal.keys("Enter");
    terminal.wait_for([](const std::string& s) { return s.rfind("P$", 0) == 0; });
    terminal.text(program.command(file, pipe));
    Clock::time_point start = Clock::now();
    terminal.keys("Enter");
    if (!terminal.wait_for(program.first_page_shown)) std::fprintf(stderr, "%s: no first page\n", program.name);
    f.first_page = seconds_since(start);
    program.start_search(terminal);
    start = Clock::now();
    terminal.keys("Enter");
    if (!terminal.wait_for_text(program.not_found)) std::fprintf(stderr, "%s: the search did not end\n", program.name);
    f.search = seconds_since(start);
    f.peak = peak_mb(terminal.pid_of(program.name));
    terminal.keys(program.quit_keys);
    terminal.wait_for([](const std::string& s) { return s.find("DONE") != std::string::npos; });
    return f;
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 3;
    const fs::path kview = fs::canonical("/proc/self/exe").parent_path() / "kview";
    const fs::path dir = fs::temp_directory_path() / ("kview-bench-" + std::to_string(::getpid()));
    fs::create_directories(dir);
    const Terminal terminal;

    const Program programs[] = {
        {"kview",
         [&](const std::string& file, bool pipe) {
             return (pipe ? "cat " + file + " | " : std::string()) + quoted(kview.string()) + (pipe ? "" : " " + file) +
                    "; clear; echo DONE";
         },
         // The status line with the window is drawn at once.
         [](const std::string& s) { return s.find("<F1> Find  <F2> Next") != std::string::npos; },
         [](const Terminal& t) {
             t.keys("F1");
             // Without its trailing blank: the terminal's text drops blanks at the end
             // of a row, as on a status line without a file name.
             t.wait_for_text("Enter Search String:");
             t.text("zqxj");
         },
         "Search String Not Found", "Escape"},
        {"less",
         [](const std::string& file, bool pipe) {
             return (pipe ? "cat " + file + " | less" : "less " + file) + "; clear; echo DONE";
         },
         [](const std::string& s) {
             // Text on the first row and the prompt on the last.
             std::vector<std::string> rows;
             std::istringstream in(s);
             for (std::string r; std::getline(in, r);) rows.push_back(r);
             return rows.size() >= 25 && !rows[0].empty() && !rows[24].empty();
         },
         [](const Terminal& t) { t.text("/zqxj"); },
         // Enter takes the message away.
         "Pattern not found", "Enter q"},
    };

    std::printf("median of %d runs; first page and failing search in seconds, peak resident memory in MB\n\n", runs);
    std::printf("| text | program | first page | failing search | peak memory |\n|---|---|---|---|---|\n");
    std::vector<int> sizes{1'000'000, 10'000'000};
    if (argc > 2) {
        sizes.clear();
        for (int i = 2; i < argc; ++i) sizes.push_back(std::atoi(argv[i]));
    }
    for (const int lines : sizes) {
        const fs::path path = dir / ("lines-" + std::to_string(lines) + ".txt");
        write_text(path, lines);
        const double size_mb = static_cast<double>(fs::file_size(path)) / 1e6;
        // Once through, so that every run finds the file in the page cache.
        output_of("cat " + quoted(path.string()) + " > /dev/null");
        for (const bool pipe : {false, true}) {
            for (const Program& program : programs) {
                std::vector<double> first, search, peak;
                for (int run = 0; run < runs; ++run) {
                    const Figures f = measure(terminal, program, quoted(path.string()), pipe);
                    first.push_back(f.first_page);
                    search.push_back(f.search);
                    peak.push_back(f.peak);
                }
                std::printf("| %d lines (%.0f MB), %s | %s | %.3f | %.3f | %.1f |\n", lines, size_mb,
                            pipe ? "pipe" : "file", program.name, median(first), median(search), median(peak));
                std::fflush(stdout);
            }
        }
        fs::remove(path);
    }
    fs::remove_all(dir);
    return 0;
}
