// Fuzz target: any bytes as a text for the viewer, loaded by DOS's rules and
// by the host's (line feeds, UTF-8); every line must be ready to show, and
// the search through them must agree with a line-by-line look.
#include <cstdint>
#include <string_view>

#include "viewer/document.hpp"
#include "viewer/text_source.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    for (const viewer::TextRules rules : {viewer::TextRules::dos, viewer::TextRules::host}) {
        viewer::TextSource source = viewer::TextSource::of_text(text, viewer::options_for(rules, false));
        const viewer::Document document = viewer::LoadDocument(source);
        if (document.TotalLines == 0 || document.TotalLines % viewer::LINES_PER_PAGE != 0) __builtin_trap();
        if (document.PageCount * viewer::LINES_PER_PAGE != document.TotalLines) __builtin_trap();
        if (document.lines.count() < document.TotalLines) __builtin_trap();
        viewer::LineNumber first_holding = 0;
        for (viewer::LineNumber n = 1; n <= document.TotalLines; ++n) {
            const std::string_view line = document.lines.line(n);
            if (line.size() > viewer::LINE_LENGTH || line.find('\t') != std::string_view::npos) __builtin_trap();
            if (first_holding == 0 && viewer::holds(line, "E ")) first_holding = n;
        }
        if (document.lines.find(1, document.TotalLines, "E ") != first_holding) __builtin_trap();
    }
    return 0;
}
