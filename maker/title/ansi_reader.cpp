#include "maker/title/ansi_reader.hpp"

#include <algorithm>
#include <optional>
#include <tuple>
#include <utility>
#include <vector>

#include "maker/host.hpp"
#include "maker/title/sauce.hpp"
#include "platform/text_screen/cell.hpp"
#include "platform/text_screen/code_page_437.hpp"
#include "platform/text_screen/pc_colours.hpp"
#include "platform/text_screen/utf8_check.hpp"

namespace maker::title {
namespace {

constexpr std::uint8_t ESC = 0x1B;
constexpr int LOWEST_ROW = 9999;         // cursor moves stop here, far below any screen
constexpr int LARGEST_PARAMETER = 9999;  // larger numbers in a sequence count as this
constexpr std::size_t LONGEST_SEQUENCE = 64;

// One thing the stream holds: a glyph to draw, or a control byte (and ESC).
struct Token {
    std::uint8_t byte;
    bool glyph;
};

// Whether the bytes are UTF-8 with at least one symbol beyond ASCII: the
// sign that an editor of today wrote the file, not a DOS one.
bool is_utf8(std::span<const std::uint8_t> bytes) {
    text_screen::Utf8Check check;
    for (const std::uint8_t b : bytes) {
        check.add(b);
        if (check.broken()) return false;
    }
    return check.valid() && check.multibyte();
}

// The stream as tokens. In code page 437 every byte is itself; in UTF-8 a
// symbol beyond ASCII is the glyph that shows it (including the pictures
// code page 437 puts at the control codes), or `?` when it has none. A
// stream that is not said to be code page 437 is UTF-8 when it is valid
// UTF-8 beyond ASCII.
std::vector<Token> tokens_of(std::span<const std::uint8_t> bytes, bool code_page_437, int& unmapped) {
    std::vector<Token> tokens;
    tokens.reserve(bytes.size());
    if (code_page_437 || !is_utf8(bytes)) {
        for (const std::uint8_t b : bytes) tokens.push_back({b, false});
        return tokens;
    }
    std::size_t i = 0;
    if (bytes.size() >= 3 && bytes[0] == 0xEF && bytes[1] == 0xBB && bytes[2] == 0xBF) i = 3;  // byte order mark
    text_screen::Utf8Check check;
    for (; i < bytes.size(); ++i) {
        const std::uint8_t b = bytes[i];
        check.add(b);
        if (check.in_sequence()) continue;
        if (b < 0x80) {
            tokens.push_back({b, false});
            continue;
        }
        const std::optional<std::uint8_t> glyph = text_screen::code_page_437_of(check.value());
        if (!glyph) ++unmapped;
        tokens.push_back({glyph.value_or(std::uint8_t{'?'}), true});
    }
    return tokens;
}

// The sequence as a user reads it in a message: ESC, then its bytes.
std::string shown(std::span<const Token> sequence) {
    std::string text = "ESC";
    for (const Token& t : sequence.subspan(1)) {
        if (t.byte >= 0x20 && t.byte < 0x7F) {
            text += static_cast<char>(t.byte);
        } else {
            constexpr char HEX[] = "0123456789ABCDEF";
            text += "\\x";
            text += HEX[t.byte >> 4];
            text += HEX[t.byte & 15];
        }
    }
    return text;
}

// The screen being drawn: as many rows as the stream reaches, of which the
// first 25 are kept.
class Canvas {
public:
    explicit Canvas(int width) : width_(width), cells_(static_cast<std::size_t>(text_screen::ROWS * text_screen::COLUMNS * 2)) {
        clear_cells(0, cells_.size() / 2, text_screen::BLANK_CELL.attribute);
    }

    void draw(std::uint8_t glyph) {
        put(row_, column_, glyph, attribute());
        rows_used_ = std::max(rows_used_, row_ + 1);
        // ANSI.SYS moves to the next line as soon as a row is full; without
        // the wrap, the cursor stays in the last column.
        if (column_ + 1 < width_) {
            ++column_;
        } else if (wrap_) {
            next_line();
        }
    }
    void carriage_return() { column_ = 0; }
    void line_feed() {
        column_ = 0;
        row_ = std::min(row_ + 1, LOWEST_ROW);
    }
    void tab() { column_ = std::min((column_ / 8 + 1) * 8, width_ - 1); }
    void backspace() { column_ = std::max(column_ - 1, 0); }

    void move(int rows, int columns) {
        row_ = std::clamp(row_ + rows, 0, LOWEST_ROW);
        column_ = std::clamp(column_ + columns, 0, width_ - 1);
    }
    void place(int row, int column) {
        row_ = std::clamp(row - 1, 0, LOWEST_ROW);
        column_ = std::clamp(column - 1, 0, width_ - 1);
    }
    void save() { saved_ = {row_, column_}; }
    void restore() { std::tie(row_, column_) = saved_; }
    void set_wrap(bool on) { wrap_ = on; }

    // Erasing with the current colours: 0 from the cursor on, 1 up to it, 2 all.
    void erase_display(int how) {
        const std::size_t here = index(row_, std::min(column_, width_ - 1));
        if (how == 2) {
            clear_cells(0, cells_.size() / 2, attribute());
            rows_used_ = 0;
            row_ = 0;
            column_ = 0;
        } else if (how == 1) {
            clear_cells(0, std::min(here + 1, cells_.size() / 2), attribute());
        } else {
            clear_cells(here, cells_.size() / 2, attribute());
        }
    }
    void erase_line(int how) {
        const int from = how == 0 ? column_ : 0;
        const int to = how == 1 ? column_ : width_ - 1;
        for (int c = from; c <= std::min(to, width_ - 1); ++c) put(row_, c, ' ', attribute());
    }

    // SGR: what ANSI.SYS knows (0, 1, 4, 5, 7, 8, 30-37, 40-47) and the
    // resets that later drivers added (22, 25, 27, 28, 39, 49); false for
    // any other number.
    bool set_graphics(int n) {
        if (n == 0) {
            foreground_ = text_screen::LIGHT_GREY;
            background_ = text_screen::BLACK;
            bold_ = blink_ = reverse_ = concealed_ = false;
        } else if (n == 1) {
            bold_ = true;
        } else if (n == 4) {
            // Underline: a monochrome adapter's; colour shows none.
        } else if (n == 5) {
            blink_ = true;
        } else if (n == 7) {
            reverse_ = true;
        } else if (n == 8) {
            concealed_ = true;
        } else if (n == 22) {
            bold_ = false;
        } else if (n == 25) {
            blink_ = false;
        } else if (n == 27) {
            reverse_ = false;
        } else if (n == 28) {
            concealed_ = false;
        } else if (n >= 30 && n <= 37) {
            foreground_ = text_screen::pc_colour_of_terminal(n - 30);
        } else if (n == 39) {
            foreground_ = text_screen::LIGHT_GREY;
        } else if (n >= 40 && n <= 47) {
            background_ = text_screen::pc_colour_of_terminal(n - 40);
        } else if (n == 49) {
            background_ = text_screen::BLACK;
        } else {
            return false;
        }
        return true;
    }

    int rows_used() const { return rows_used_; }
    // The cells of the first `rows` rows (at most 25), 160 bytes a row.
    std::vector<std::uint8_t> cells() const { return cells_; }

private:
    std::size_t index(int row, int column) const {
        return static_cast<std::size_t>(row) * text_screen::COLUMNS + static_cast<std::size_t>(column);
    }
    void put(int row, int column, std::uint8_t glyph, text_screen::Attribute attribute) {
        if (row >= text_screen::ROWS) return;
        const std::size_t at = index(row, column) * 2;
        cells_[at] = glyph;
        cells_[at + 1] = attribute;
    }
    void clear_cells(std::size_t from, std::size_t to, text_screen::Attribute attribute) {
        for (std::size_t i = from; i < to; ++i) {
            cells_[i * 2] = ' ';
            cells_[i * 2 + 1] = attribute;
        }
    }
    void next_line() {
        column_ = 0;
        row_ = std::min(row_ + 1, LOWEST_ROW);
    }
    text_screen::Attribute attribute() const {
        int foreground = foreground_ | (bold_ ? 8 : 0);
        int background = background_;
        if (reverse_) std::tie(foreground, background) = std::pair{background | (foreground & 8), foreground & 7};
        if (concealed_) foreground = background;
        return static_cast<text_screen::Attribute>(text_screen::attribute_of(foreground, background) |
                                                   (blink_ ? text_screen::BLINK : 0));
    }

    int width_;
    std::vector<std::uint8_t> cells_;
    int row_ = 0;
    int column_ = 0;
    std::pair<int, int> saved_{0, 0};
    int rows_used_ = 0;
    bool wrap_ = true;
    int foreground_ = text_screen::LIGHT_GREY;
    int background_ = text_screen::BLACK;
    bool bold_ = false, blink_ = false, reverse_ = false, concealed_ = false;
};

// The numbers of a sequence's parameters ("1;;5" is 1, none, 5); a mode
// prefix (= or ?) is left out.
std::vector<std::optional<int>> parameters_of(std::span<const Token> body) {
    std::vector<std::optional<int>> numbers{std::nullopt};
    for (const Token& t : body) {
        if (t.byte == ';') {
            numbers.emplace_back();
        } else if (t.byte >= '0' && t.byte <= '9') {
            numbers.back() = std::min(numbers.back().value_or(0) * 10 + (t.byte - '0'), LARGEST_PARAMETER);
        }
    }
    return numbers;
}

// Carries out one control sequence (ESC [ body final); false when it is
// not one that ANSI.SYS knows.
bool control_sequence(Canvas& canvas, std::span<const Token> body, std::uint8_t final) {
    const bool mode_prefix = !body.empty() && (body[0].byte == '=' || body[0].byte == '?');
    for (std::size_t i = mode_prefix ? 1 : 0; i < body.size(); ++i) {
        if (!(body[i].byte == ';' || (body[i].byte >= '0' && body[i].byte <= '9'))) return false;
    }
    const auto numbers = parameters_of(mode_prefix ? body.subspan(1) : body);
    const int first = numbers[0].value_or(0);
    const int count = std::max(first, 1);
    if (mode_prefix) {
        // Set and reset mode: 7 is the wrap at the row's end; the others
        // choose video modes, which a title screen keeps.
        if (final != 'h' && final != 'l') return false;
        if (first == 7) canvas.set_wrap(final == 'h');
        return true;
    }
    switch (final) {
    case 'A': canvas.move(-count, 0); return true;
    case 'B': canvas.move(count, 0); return true;
    case 'C': canvas.move(0, count); return true;
    case 'D': canvas.move(0, -count); return true;
    case 'H':
    case 'f': canvas.place(std::max(first, 1), std::max(numbers.size() > 1 ? numbers[1].value_or(1) : 1, 1)); return true;
    case 's': canvas.save(); return true;
    case 'u': canvas.restore(); return true;
    case 'J':
        if (first > 2) return false;
        canvas.erase_display(first);
        return true;
    case 'K':
        if (first > 2) return false;
        canvas.erase_line(first);
        return true;
    case 'n': return true;  // the device status report: nothing to draw
    case 'm': {
        bool known = true;
        for (std::size_t i = 0; i < numbers.size(); ++i) {
            const int n = numbers[i].value_or(0);
            if (n == 38 || n == 48) {
                // A later terminal's colour by number (5;n) or by RGB (2;r;g;b):
                // its numbers are not SGR codes of their own.
                const int kind = i + 1 < numbers.size() ? numbers[i + 1].value_or(0) : 0;
                i += kind == 5 ? 2 : kind == 2 ? 4 : 0;
                known = false;
                continue;
            }
            known = canvas.set_graphics(n) && known;
        }
        return known;
    }
    default: return false;
    }
}

}  // namespace

ArtistScreen read_ansi(std::span<const std::uint8_t> bytes, const std::string& name) {
    int width = text_screen::COLUMNS;
    std::size_t size = bytes.size();
    // A SAUCE record that names an IBM font (the VGA's "IBM VGA" and its
    // kin) says the bytes are code page 437, however much they look like UTF-8.
    bool code_page_437 = false;
    if (const auto sauce = find_sauce(bytes)) {
        size = sauce->content_size;
        code_page_437 = sauce->font.rfind("IBM ", 0) == 0;
        if (sauce->data_type == SAUCE_CHARACTER && sauce->width != 0) {
            if (sauce->width > text_screen::COLUMNS) {
                throw Refusal(name + ": is " + std::to_string(sauce->width) +
                              " columns wide (its SAUCE record says so); a title screen is 80");
            }
            width = sauce->width;
        }
    }
    const auto content = bytes.first(size);
    const auto end = std::find(content.begin(), content.end(), END_OF_FILE);
    int unmapped = 0;
    const std::vector<Token> tokens = tokens_of({content.begin(), end}, code_page_437, unmapped);

    Canvas canvas(width);
    int unknown = 0;
    std::string first_unknown;
    const auto not_known = [&](std::span<const Token> sequence) {
        if (unknown++ == 0) first_unknown = shown(sequence);
    };
    const std::span<const Token> stream(tokens);
    for (std::size_t i = 0; i < stream.size(); ++i) {
        const Token t = stream[i];
        if (t.glyph) {
            canvas.draw(t.byte);
            continue;
        }
        switch (t.byte) {
        case '\r': canvas.carriage_return(); break;
        case '\n': canvas.line_feed(); break;
        case '\t': canvas.tab(); break;
        case '\b': canvas.backspace(); break;
        case 0x07: break;  // the bell
        case ESC: {
            if (i + 1 >= stream.size() || stream[i + 1].glyph || stream[i + 1].byte != '[') {
                // ANSI.SYS knows only ESC [; the ESC alone is dropped.
                not_known(stream.subspan(i, std::min<std::size_t>(2, stream.size() - i)));
                break;
            }
            // Parameters and intermediates up to the final byte (40h-7Eh).
            std::size_t j = i + 2;
            while (j < stream.size() && j - i < LONGEST_SEQUENCE && !stream[j].glyph && stream[j].byte >= 0x20 &&
                   stream[j].byte < 0x40) {
                ++j;
            }
            if (j >= stream.size() || stream[j].glyph || stream[j].byte < 0x40 || stream[j].byte > 0x7E) {
                // Broken off: what came so far is dropped, the rest drawn.
                not_known(stream.subspan(i, j - i));
                i = j - 1;
                break;
            }
            if (!control_sequence(canvas, stream.subspan(i + 2, j - i - 2), stream[j].byte)) {
                not_known(stream.subspan(i, j - i + 1));
            }
            i = j;
            break;
        }
        default: canvas.draw(t.byte);
        }
    }

    ArtistScreen result = screen_of_rows(canvas.cells(), canvas.rows_used(), name);
    if (unknown > 0) {
        result.warnings.insert(result.warnings.begin(),
                               name + ": escape sequence " + first_unknown + " unknown, ignored" +
                                   (unknown > 1 ? " (and " + std::to_string(unknown - 1) + " more unknown ones)" : ""));
    }
    if (unmapped > 0) {
        result.warnings.push_back(name + ": " + std::to_string(unmapped) + (unmapped == 1 ? " symbol has" : " symbols have") +
                                  " no code page 437 glyph; shown as ?");
    }
    return result;
}

}  // namespace maker::title
