// Loading a text into the viewer's line store: the reading rules, tabs,
// long lines and the page arithmetic.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/temp_dir.hpp"
#include "tests/viewer/viewer_fixtures.hpp"
#include "viewer/document.hpp"
#include "viewer/stop.hpp"

namespace {

using viewer::Document;
using viewer::LineNumber;
using viewer::LoadDocument;
using viewer::TextSource;

// Runs the text through a real TextSource and LoadDocument. The reader returns 0 once the offset
// has reached the text's length, which marks the end. It holds the text by reference, and that
// works because the source is local and is used up before the function returns.
Document load(const std::string& text, viewer::TextSourceOptions options = {}) {
    TextSource source(
        [&text, offset = std::size_t{0}](std::span<std::uint8_t> buffer) mutable {
            // Seven bytes at a time, so that lines and line ends straddle refills.
            const std::size_t n = std::min({buffer.size(), text.size() - offset, std::size_t{7}});
            std::copy_n(text.data() + offset, n, buffer.data());
            offset += n;
            return n;
        },
        options);
    return LoadDocument(source);
}

std::vector<std::string> stored(const Document& d, LineNumber count) {
    std::vector<std::string> lines;
    for (LineNumber i = 1; i <= count; ++i) lines.emplace_back(d.lines.line(i));
    return lines;
}

TEST(LoadDocument, PadsToWholePagesBehindTheEmptyEndLine) {
    struct Case {
        int lines;
        LineNumber total;
    };
    // The total is the lines plus one empty end line, rounded up to a multiple of 24. 23 lines and
    // the end line just fill one page; 24 lines make 25, hence 48. 7991 + 1 is exactly 333 pages,
    // and 10001 rounds up to 417 pages, 10008 lines.
    for (const Case c : {Case{0, 24}, {1, 24}, {23, 24}, {24, 48}, {47, 48}, {48, 72}, {1000, 1008}, {7991, 7992},
                         {10000, 10008}}) {
        const Document d = load(viewer_test::numbered_text(c.lines));
        EXPECT_EQ(d.TotalLines, c.total) << c.lines << " lines";
        EXPECT_EQ(d.PageCount, c.total / 24) << c.lines << " lines";
        ASSERT_EQ(d.lines.count(), d.TotalLines);
        if (c.lines > 0) {
            EXPECT_EQ(d.lines.line(c.lines), "Line " + std::to_string(c.lines));
        }
        // The end line and all the padding behind it must read as empty. ASSERT leaves at the
        // first wrong one instead of reporting hundreds.
        for (LineNumber i = c.lines + 1; i <= d.TotalLines; ++i) ASSERT_EQ(d.lines.line(i), "") << i;
    }
}

TEST(LoadDocument, FollowsTheTextReadingRules) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<std::string> lines;
    };
    const std::string eighty(80, 'x');
    const Case cases[] = {
        {"CR LF and CR alone end lines", "a\r\nb\rc\r\n", {"a", "b", "c"}},
        {"a last line without an end", "a\r\nb", {"a", "b"}},
        {"an empty line", "a\r\n\r\nb\r\n", {"a", "", "b"}},
        {"a line feed alone is a character", "one\ntwo\nthree\r\n", {"one\ntwo\nthree"}},
        {"Ctrl-Z ends the text", "a\r\nb\x1A" "c\r\nd\r\n", {"a", "b"}},
        {"Ctrl-Z at a line start", "a\r\n\x1A" "b\r\n", {"a"}},
        {"Ctrl-Z in the part of a long line that is cut", eighty + "yy\x1A" "zz\r\nnext\r\n", {eighty}},
        {"a long line keeps its first 80", eighty + std::string(20, 'y') + "\r\nnext\r\n", {eighty, "next"}},
        {"LF CR is a character then a line end", "a\n\rb\r\n", {"a\n", "b"}},
        {"CR CR LF is an empty line", "a\r\r\nb", {"a", "", "b"}},
    };
    for (const Case& c : cases) {
        const Document d = load(c.text);
        // Asks for one line more than the case lists. The extra one must be the empty end line, so
        // text that was kept by mistake behind a Ctrl-Z or a cut would show up here.
        EXPECT_EQ(stored(d, static_cast<LineNumber>(c.lines.size()) + 1),
                  [&] {
                      auto l = c.lines;
                      l.push_back("");  // the end line
                      return l;
                  }())
            << c.name;
    }
}

TEST(LoadDocument, LinesTypedAtATerminalEndWithItsLineFeed) {
    // With this option a line feed ends a line, yet the CR LF behind "two" still counts as one
    // end, not two. The Ctrl-Z at the start of a line adds no line of its own.
    const Document d = load("one\ntwo\r\nthree\n\x1A", {.line_feed_ends_line = true});
    EXPECT_EQ(stored(d, 4), (std::vector<std::string>{"one", "two", "three", ""}));
}

TEST(ExpandTabs, TabsStopEveryEightColumnsAndTheResultIsCutTo80) {
    struct Case {
        std::string line;
        std::string expanded;
    };
    // A tab fills up to the next multiple of eight columns: "a" is followed by seven blanks. After
    // 75 characters the next stop is column 80, so the tab gives five blanks and the "z" no longer
    // fits.
    const Case cases[] = {
        {"a\tb", "a       b"},
        {"1234567\tb", "1234567 b"},  // a tab at position 8 is one space
        {"12345678\tb", "12345678        b"},
        {"\t\tx", std::string(16, ' ') + "x"},
        {std::string(20, '\t'), std::string(80, ' ')},
        {std::string(75, 'y') + "\tz", std::string(75, 'y') + "     "},
        {"", ""},
    };
    for (const Case& c : cases) {
        std::array<char, viewer::LINE_LENGTH> out{};
        // The array has room for exactly LINE_LENGTH characters and no terminator is counted on,
        // so the string below is built from the returned length.
        const std::size_t n = viewer::ExpandTabs(c.line, out);
        EXPECT_EQ(std::string(out.data(), n), c.expanded) << c.line;
    }
    // Loading expands tabs as well, so the stored line already holds the blanks.
    EXPECT_EQ(load("a\tb\r\n").lines.line(1), "a       b");
}

TEST(LoadDocument, AReadFailureStopsWithTheDosErrorCode) {
    // Reading a process's own memory fails with an I/O error where no page
    // can be had: at offset 0, or behind a mapped page of text whose next
    // page lies beyond the end of its file, so that the failure comes after
    // a first short read.
    const auto page = static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
    std::string one_page;
    while (one_page.size() < page) one_page += "x\r\n";
    one_page.resize(page);
    const test_support::TempDir dir;
    const int file = ::open(dir.write("page.txt", one_page).c_str(), O_RDONLY | O_CLOEXEC);
    ASSERT_GE(file, 0);
    void* text = ::mmap(nullptr, 2 * page, PROT_READ, MAP_SHARED, file, 0);
    ASSERT_NE(text, MAP_FAILED);

    for (const off_t offset : {off_t{0}, static_cast<off_t>(reinterpret_cast<std::uintptr_t>(text))}) {
        const int fd = ::open("/proc/self/mem", O_RDONLY | O_CLOEXEC);
        ASSERT_GE(fd, 0);
        ASSERT_EQ(::lseek(fd, offset, SEEK_SET), offset);
        TextSource source = TextSource::of_handle(static_cast<dos_services::Handle>(fd));
        try {
            LoadDocument(source);
            ADD_FAILURE() << "the read did not fail, offset " << offset;
        } catch (const dos_services::RuntimeStop& stop) {
            EXPECT_EQ(stop.code, dos_services::GENERAL_FAILURE);
            EXPECT_EQ(stop.where.offset, viewer::READ_TEXT_AT.offset);
        }
        ::close(fd);
    }
    ::munmap(text, 2 * page);
    ::close(file);
}

}  // namespace
