#include "game/puzzle_book.h"

#include <cstdlib>
#include <limits>

#include "console/number_form.h"
#include "console/numbers.h"
#include "console/run.h"
#include "game/state.h"

using console::Text;

const std::string_view PuzzleBook[30] = {
    " \"PUZZLE 1\"", " 1,0,1,1,1", " 1,0,1,0,1", " 0,1,1,1,0", " 1,0,1,1,0", " 1,0,1,0,0",
    " \"PUZZLE 2\"", " 0,1,0,0,1", " 0,1,1,1,0", " 1,0,1,1,0", " 0,1,0,1,0", " 0,1,0,1,0",
    " \"PUZZLE 3\"", " 1,1,1,1,0", " 1,1,1,1,0", " 0,0,1,1,0", " 1,1,1,0,1", " 1,1,1,1,1",
    " \"PUZZLE 4\"", " 1,1,1,1,0", " 1,0,1,0,0", " 0,1,0,0,1", " 1,0,1,0,1", " 1,0,1,0,0",
    " \"PUZZLE 5\"", " 0,1,1,1,0", " 1,0,0,0,1", " 1,0,0,0,1", " 1,0,0,0,1", " 0,1,1,1,0",
};

DataReader Reader = {{std::begin(PuzzleBook), std::end(PuzzleBook)}, 0, 0};

namespace {

bool isBlank(char c) {
    return c == ' ' || c == '\t' || c == '\n';
}

std::string_view currentLine() {
    return Reader.Lines[Reader.Line];
}

void skipBlanks() {
    std::string_view line = currentLine();
    while (Reader.Column < line.size() && isBlank(line[Reader.Column])) {
        Reader.Column++;
    }
}

// Takes the item at the read position: its text, and whether it was quoted. The text stays in
// the book's line.
std::string_view takeItem(bool& quoted) {
    if (Reader.Line >= Reader.Lines.size()) {
        console::fatalError("Out of DATA", "BOOK", 0x0212);
    }
    skipBlanks();
    std::string_view line = currentLine();
    std::string_view item;
    quoted = Reader.Column < line.size() && line[Reader.Column] == '"';
    if (quoted) {
        std::size_t close = line.find('"', Reader.Column + 1);
        std::size_t end = close == std::string_view::npos ? line.size() : close;
        item = line.substr(Reader.Column + 1, end - Reader.Column - 1);
        Reader.Column = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        std::size_t comma = line.find(',', Reader.Column);
        std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        item = line.substr(Reader.Column, end - Reader.Column);
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        Reader.Column = end;
    }
    // After the item: blanks, then a comma (next item of this line) or the end of the line.
    skipBlanks();
    if (Reader.Column == line.size()) {
        Reader.Line++;
        Reader.Column = 0;
    } else if (line[Reader.Column] == ',') {
        Reader.Column++;
    } else {
        console::fatalError("Syntax error", "BOOK", 0x0236);
    }
    return item;
}

// A sign and up to seven digits, the book's common case: exact in single precision, as the
// general conversion below gives it, without a conversion through text.
bool parseWholeNumber(std::string_view text, float& value) {
    std::size_t i = text.empty() || (text[0] != '+' && text[0] != '-') ? 0 : 1;
    if (text.size() == i || text.size() - i > 7) {
        return false;
    }
    long whole = 0;
    for (std::size_t k = i; k < text.size(); k++) {
        if (text[k] < '0' || text[k] > '9') {
            return false;
        }
        whole = whole * 10 + (text[k] - '0');
    }
    value = static_cast<float>(whole);
    if (text[0] == '-') {
        value = -value;  // -0 too
    }
    return true;
}

// A decimal number: sign, digits with at most one point, and an optional exponent.
bool parseNumber(std::string_view text, float& value) {
    if (parseWholeNumber(text, value)) {
        return true;
    }
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
        i++;
    }
    std::size_t digits = 0;
    bool point = false;
    for (; i < text.size(); i++) {
        if (text[i] >= '0' && text[i] <= '9') {
            digits++;
        } else if (text[i] == '.' && !point) {
            point = true;
        } else {
            break;
        }
    }
    if (digits == 0 && text.size() > 0) {
        return false;
    }
    if (i < text.size() && (text[i] == 'E' || text[i] == 'e' || text[i] == 'D' || text[i] == 'd')) {
        i++;
        if (i < text.size() && (text[i] == '+' || text[i] == '-')) {
            i++;
        }
        std::size_t exponentDigits = 0;
        for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; i++) {
            exponentDigits++;
        }
        if (exponentDigits == 0) {
            return false;
        }
    }
    if (i != text.size()) {
        return false;
    }
    Text plain(text);
    for (char& c : plain) {
        if (c == 'D' || c == 'd') {
            c = 'E';
        }
    }
    double parsed = text.empty() ? 0.0 : std::strtod(plain.c_str(), nullptr);
    constexpr double largest = std::numeric_limits<float>::max();
    if (parsed > largest) {
        value = std::numeric_limits<float>::infinity();
    } else if (parsed < -largest) {
        value = -std::numeric_limits<float>::infinity();
    } else {
        value = static_cast<float>(parsed);
    }
    return true;
}

}  // namespace

void useBook(std::vector<std::string_view> lines) {
    Reader = {std::move(lines), 0, 0};
}

void useBuiltInBook() {
    useBook({std::begin(PuzzleBook), std::end(PuzzleBook)});
}

void restoreData() {
    Reader.Line = 0;
    Reader.Column = 0;
}

void readText(Text& item) {
    bool quoted = false;
    item = takeItem(quoted);
}

void readNumber(float& place) {
    bool quoted = false;
    std::string_view item = takeItem(quoted);
    if (quoted || !parseNumber(item, place)) {
        console::fatalError("Syntax error", "BOOK", 0x0254);
    }
}

Text numberToText(float value) {
    return console::numberForm(value);
}

// The search always starts from the first item and reads every item on the way as text.
void loadPuzzle(float n) {
    static Text Label;
    restoreData();
    do {
        readText(Label);
    } while (Label != "PUZZLE" + numberToText(n));
    for (int k = 1; k <= 25; k++) {
        readNumber(Board[k]);
    }
}
