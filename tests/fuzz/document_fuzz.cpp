// Fuzz target: any bytes as a text for the viewer, loaded into its line
// store with its tabs expanded; every stored line must be ready to show.
#include <cstdint>
#include <string_view>

#include "viewer/document.hpp"
#include "viewer/text_source.hpp"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    viewer::TextSource source = viewer::TextSource::of_text(text);
    const viewer::Document document = viewer::LoadDocument(source);
    if (document.TotalLines == 0 || document.TotalLines % viewer::LINES_PER_PAGE != 0) __builtin_trap();
    if (document.PageCount * viewer::LINES_PER_PAGE != document.TotalLines) __builtin_trap();
    if (document.lines.count() < document.TotalLines) __builtin_trap();
    for (viewer::LineNumber n = 1; n <= document.TotalLines; ++n) {
        const std::string_view line = document.lines.line(n);
        if (line.size() > viewer::LINE_LENGTH || line.find('\t') != std::string_view::npos) __builtin_trap();
    }
    return 0;
}
