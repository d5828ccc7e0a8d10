// A text loaded by the host's rules (line feeds end lines, UTF-8 decoded
// into code page 437 cells) and the search through loaded lines, in place,
// under either rules.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "viewer/document.hpp"
#include "viewer/viewer.hpp"

namespace {

using viewer::Document;
using viewer::LineNumber;
using viewer::TextRules;
using viewer::TextSource;

constexpr viewer::TextSourceOptions HOST = viewer::options_for(TextRules::host, false);
constexpr viewer::TextSourceOptions DOS = viewer::options_for(TextRules::dos, false);

// Read `chunk` bytes at a time, so that lines, line ends and characters
// straddle refills; the text is kept as read, as from a pipe.
Document load(const std::string& text, viewer::TextSourceOptions options, std::size_t chunk = 7) {
    TextSource source(
        [&text, chunk, offset = std::size_t{0}](std::span<std::uint8_t> buffer) mutable {
            const std::size_t n = std::min({buffer.size(), text.size() - offset, chunk});
            std::copy_n(text.data() + offset, n, buffer.data());
            offset += n;
            return n;
        },
        options);
    return viewer::LoadDocument(source);
}

std::vector<std::string> text_lines(const Document& d) {
    // The text's lines, without the empty ones behind it.
    std::vector<std::string> lines;
    for (LineNumber i = 1; i <= d.TotalLines; ++i) lines.emplace_back(d.lines.line(i));
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    return lines;
}

TEST(HostRules, DecodeOnlyAWholeTextOfValidUtf8) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"line feeds end lines", "a\nb\r\nc\rd\n", {"a", "b", "c", "d"}},
        {"characters straddle refills", "123456\xC3\xA9xx\xE2\x94\x80\n", {"123456\x82xx\xC4"}},
        {"a character without a cell", "\xE2\x98\x83!\n", {"?!"}},
        {"a four-byte character", "\xF0\x9F\x98\x80.\n", {"?."}},
        {"plain ASCII stays", "plain \x01\n", {"plain \x01"}},
        {"an overlong form is not UTF-8", "\xC0\xAF \xC3\xA9\n", {"\xC0\xAF \xC3\xA9"}},
        {"a surrogate is not UTF-8", "\xED\xA0\x80 \xC3\xA9\n", {"\xED\xA0\x80 \xC3\xA9"}},
        {"a sequence cut by the end is not UTF-8", "\xC3\xA9 \xE2\x94", {"\xC3\xA9 \xE2\x94"}},
        {"a sequence cut by a line end is not UTF-8", "\xC3\n\xA9\n", {"\xC3", "\xA9"}},
        {"what Ctrl-Z cuts off does not count", "\xC3\xA9\r\n\x1A\xFF\xFE", {"\x82"}},
        {"80 cells counted after decoding", std::string(45, 'x') + [] {
             std::string s;
             for (int i = 0; i < 40; ++i) s += "\xC3\xA9";
             return s;
         }() + "\n",
         {std::string(45, 'x') + std::string(35, '\x82')}},
        {"tabs stop counted after decoding", "\xC3\xA9\xC3\xA9\tx\n", {"\x82\x82      x"}},
    };
    for (const Case& c : cases) EXPECT_EQ(text_lines(load(c.text, HOST)), c.lines) << c.name;
}

TEST(HostRules, TheStatusLineNameIsDecodedLikeTheText) {
    EXPECT_EQ(viewer::StatusName("dir/caf\xC3\xA9.txt", TextRules::host), "CAF\x82.TXT");
    EXPECT_EQ(viewer::StatusName("dir/caf\xC3\xA9.txt", TextRules::dos), "CAF\xC3\xA9.TXT");
    EXPECT_EQ(viewer::StatusName("\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9-long-name.txt", TextRules::host),
              std::string(7, '\x82') + "-LONG-");
}

// The search over loaded lines: the line that holds the text, as the cells
// show it and within the 80 that are shown.
TEST(LineSearch, FindsWhatTheCellsShowAndNothingElse) {
    struct Case {
        const char* name;
        std::string text;
        std::string upper;
        LineNumber found;
        viewer::TextSourceOptions options = DOS;
    };
    const std::string eighty(79, '.');
    const Case cases[] = {
        {"any case of a to z", "one\r\ntwo Words\r\n", "WORDS", 2},
        {"not across a line end", "abc\r\ndef\r\n", "CD", 0},
        {"not across a line end by a line feed", "abc\ndef\n", "CD", 0, HOST},
        {"a line feed is a character by DOS's rules", "abc\ndef\r\n", "C\nD", 1},
        {"within the 80 cells", eighty + "xyz\r\n" + eighty.substr(1) + "xy\r\n", "XY", 2},
        {"spaces a tab shows", "a\tb\r\n", "A   ", 1},
        {"not the tab itself", "a\tb\r\n", "\t", 0},
        {"a decoded character", "caf\xC3\xA9\n", "CAF\x82", 1, HOST},
        {"not its bytes", "caf\xC3\xA9\n", "CAF\xC3", 0, HOST},
        {"'?' for a character without a cell", "snow \xE2\x98\x83\n", "W ?", 1, HOST},
        {"bytes as cells by DOS's rules", "caf\xC3\xA9\r\n", "CAF\xC3\xA9", 1},
        {"accented letters keep their case", "\x82\r\n", "\x90", 0},
    };
    for (const Case& c : cases) {
        const Document d = load(c.text, c.options);
        EXPECT_EQ(d.lines.find(1, d.TotalLines, c.upper), c.found) << c.name;
    }
}

TEST(LineSearch, FindsAcrossTheBlocksOfALargeText) {
    // Lines of 100 bytes: a search block of 64 kB ends inside line 656, in
    // the middle of the text it holds; a later match lies blocks further on.
    std::string text;
    for (int i = 1; i <= 30000; ++i) {
        std::string line = std::to_string(i) + std::string(100, '-');
        line.resize(98);
        if (i == 656) line.replace(32, 6, "needle");
        if (i == 25000) line.replace(10, 6, "NeEdLe");
        text += line + "\r\n";
    }
    for (const std::size_t chunk : {std::size_t{7}, std::size_t{65536}}) {
        const Document d = load(text, DOS, chunk);
        EXPECT_EQ(d.lines.find(1, d.TotalLines, "NEEDLE"), 656);
        EXPECT_EQ(d.lines.find(657, d.TotalLines, "NEEDLE"), 25000);
        EXPECT_EQ(d.lines.find(25001, d.TotalLines, "NEEDLE"), 0);
        EXPECT_EQ(d.lines.find(1, 655, "NEEDLE"), 0);
    }
}

}  // namespace
