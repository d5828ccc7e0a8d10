#include "tests/web/web_page.hpp"

#include <sys/wait.h>
#include <unistd.h>

#include <stdexcept>
#include <thread>

namespace web_test {
namespace {

// Accepts only an answer that starts exactly like this, down to the single blank after the colon.
// An error or a value that is not a string throws with the whole answer in the message.
std::string value_text(const std::string& answer) {
    const std::string key = "{\"value\": \"";
    if (answer.rfind(key, 0) != 0) throw std::runtime_error("the page answered " + answer);
    std::string out;
    for (std::size_t i = key.size(); i < answer.size() && answer[i] != '"'; ++i) {
        if (answer[i] != '\\' || i + 1 >= answer.size()) {
            out += answer[i];
            continue;
        }
        const char e = answer[++i];
        if (e == 'u') {
            out += static_cast<char>(std::stoi(answer.substr(i + 1, 4), nullptr, 16));
            i += 4;
        } else {
            out += e == 'r' ? '\r' : e == 'n' ? '\n' : e == 't' ? '\t' : e;
        }
    }
    return out;
}

}  // namespace

std::string quoted(const std::string& text) {
    std::string out = "\"";
    for (const unsigned char c : text) {
        char hex[8];  // \\u escapes: JSON and JavaScript alike
        std::snprintf(hex, sizeof hex, "\\u%04x", c);
        out += hex;
    }
    return out + "\"";
}

std::string bytes_literal(const std::string& bytes) {
    std::string out = "new Uint8Array([";
    // "AB" gives new Uint8Array([65,66,]); JavaScript ignores the trailing comma.
    for (const unsigned char c : bytes) out += std::to_string(c) + ",";
    return out + "])";
}

WebPage::WebPage(const std::string& query, Autoplay autoplay, const std::string& site) {
    int in[2], out[2];
    if (::pipe(in) != 0 || ::pipe(out) != 0) throw std::runtime_error("no pipe");
    pid_ = ::fork();
    if (pid_ == 0) {
        ::dup2(in[0], 0);
        ::dup2(out[1], 1);
        ::close(in[1]);
        ::close(out[0]);
        ::execl("/usr/bin/python3", "python3", KOBALT_WEB_DRIVER, site.c_str(),
                autoplay == Autoplay::allowed ? "sound" : "gesture", static_cast<char*>(nullptr));
        ::_exit(127);
    }
    ::close(in[0]);
    ::close(out[1]);
    to_ = ::fdopen(in[1], "w");
    from_ = ::fdopen(out[0], "r");
    const std::string started = command("");
    if (started.find("ready") == std::string::npos) throw std::runtime_error("the browser did not start: " + started);
    const std::string opened = command("[\"open\", " + quoted(query) + "]");
    if (opened.find("\"value\"") == std::string::npos) throw std::runtime_error("the page did not open: " + opened);
}

// The wait comes last: the driver must first get the quit line and the end of its input, or both
// processes could wait on each other.
WebPage::~WebPage() {
    if (to_ != nullptr) {
        std::fputs("[\"quit\"]\n", to_);
        std::fclose(to_);
    }
    if (from_ != nullptr) std::fclose(from_);
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
}

std::string WebPage::command(const std::string& json_array) {
    if (!json_array.empty()) {
        std::fputs((json_array + "\n").c_str(), to_);
        // Without the flush the request could stay in the buffer while the read below waits for
        // its answer.
        std::fflush(to_);
    }
    std::string answer;
    for (int c; (c = std::fgetc(from_)) != EOF && c != '\n';) answer += static_cast<char>(c);
    return answer;
}

// The wrapper awaits the expression and turns its result into a string, so a promise of 1 + 2
// arrives as "3", which number() can parse.
std::string WebPage::text(const std::string& expression) { return value_text(command("[\"eval\", " + quoted("(async () => String(await (" + expression + ")))()") + "]")); }

long long WebPage::number(const std::string& expression) { return std::stoll(text(expression)); }

std::string WebPage::console_errors() {
    const std::string answer = command("[\"errors\"]");
    const std::string key = "{\"value\": ";
    if (answer.rfind(key, 0) != 0) throw std::runtime_error("the page answered " + answer);
    return answer.substr(key.size(), answer.size() - key.size() - 1);
}

void WebPage::key(const std::string& name) { command("[\"key\", " + quoted(name) + "]"); }

void WebPage::key(const std::string& name, int modifiers) { command("[\"key\", " + quoted(name) + ", " + std::to_string(modifiers) + "]"); }

void WebPage::pick_file(const std::string& selector, const std::string& path) {
    const std::string answer = command("[\"file\", " + quoted(selector) + ", " + quoted(path) + "]");
    if (answer.find("\"value\"") == std::string::npos) throw std::runtime_error("the file was not picked: " + answer);
}

void WebPage::drop_file(const std::string& path) {
    const std::string answer = command("[\"drop\", " + quoted(path) + "]");
    if (answer.find("\"value\"") == std::string::npos) throw std::runtime_error("the file was not dropped: " + answer);
}

text_screen::VideoMemory WebPage::cells() {
    // Padding to two digits keeps bytes aligned: 5 must arrive as "05", or each byte after it
    // would be read half a byte off.
    const std::string hex = text("kobaltPage.cells().map(c => c.map(b => b.toString(16).padStart(2, '0')).join('')).join('')");
    text_screen::ScreenImage image{};
    // Byte i comes from digits 2i and 2i + 1. If the answer is short, the remaining bytes stay
    // zero.
    for (std::size_t i = 0; i < image.size() && 2 * i + 1 < hex.size(); ++i) image[i] = static_cast<std::uint8_t>(std::stoi(hex.substr(2 * i, 2), nullptr, 16));
    text_screen::VideoMemory memory;
    memory.load(image);
    return memory;
}

bool WebPage::shows(const text_screen::VideoMemory& expected, std::chrono::milliseconds within) {
    const auto deadline = std::chrono::steady_clock::now() + within;
    // The time is checked only between polls, so a slow answer can overrun the deadline, and a
    // zero `within` returns false without looking at the page.
    while (std::chrono::steady_clock::now() < deadline) {
        if (cells() == expected) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    return false;
}

}  // namespace web_test
