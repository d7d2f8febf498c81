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

// One item of a line as the reader finds it from a read position, and where the read after
// it starts; `wellEnded` is false when something other than a comma or the line's end follows
// it, and the read position is then where that stands.
struct Item {
    std::size_t from = 0;  // the column of the read position
    std::string_view text;
    bool quoted = false;
    bool wellEnded = true;
    std::size_t line = 0, column = 0;  // the read position after it
    int number = 0;                    // 0 not yet read as a number, 1 read, -1 not one
    float value = 0;
};

Item readItem(std::string_view line, std::size_t lineNumber, std::size_t column) {
    Item item;
    item.from = column;
    while (column < line.size() && isBlank(line[column])) {
        column++;
    }
    item.quoted = column < line.size() && line[column] == '"';
    if (item.quoted) {
        std::size_t close = line.find('"', column + 1);
        std::size_t end = close == std::string_view::npos ? line.size() : close;
        item.text = line.substr(column + 1, end - column - 1);
        column = close == std::string_view::npos ? line.size() : close + 1;
    } else {
        std::size_t comma = line.find(',', column);
        std::size_t end = comma == std::string_view::npos ? line.size() : comma;
        item.text = line.substr(column, end - column);
        while (!item.text.empty() && item.text.back() == ' ') {
            item.text.remove_suffix(1);
        }
        column = end;
    }
    // After the item: blanks, then a comma (next item of this line) or the end of the line.
    while (column < line.size() && isBlank(line[column])) {
        column++;
    }
    item.line = lineNumber;
    if (column == line.size()) {
        item.line = lineNumber + 1;
        item.column = 0;
    } else if (line[column] == ',') {
        item.column = column + 1;
    } else {
        item.wellEnded = false;
        item.column = column;
    }
    return item;
}

// The items found so far in the book being read, line by line: a book is read again and
// again from its first item (every load of a puzzle searches from there), and finding an item
// once is enough. useBook forgets them.
struct FoundItems {
    const std::string_view* book = nullptr;  // the lines they were found in
    std::size_t lines = 0;
    std::vector<std::vector<Item>> items;
    std::size_t next = 0;  // the place in its line of the item that the last one found ends at
};
FoundItems found;

// The place in `items` (the current line's) of the item at the read position, looked for from
// the start of the line and read if it is not there yet; kept apart from the common case.
[[gnu::noinline]] std::size_t searchItems(std::vector<Item>& items) {
    std::size_t i = 0;
    while (i < items.size() && items[i].from != Reader.Column) {
        ++i;
    }
    if (i == items.size()) {
        items.push_back(readItem(Reader.Lines[Reader.Line], Reader.Line, Reader.Column));
    }
    return i;
}

Item& itemAtReadPosition() {
    if (found.book != Reader.Lines.data() || found.lines != Reader.Lines.size()) {
        found.book = Reader.Lines.data();
        found.lines = Reader.Lines.size();
        found.items.assign(Reader.Lines.size(), {});
    }
    std::vector<Item>& items = found.items[Reader.Line];
    // Reads go on from one item to the next, so that one is looked at first.
    std::size_t i = found.next;
    if (i >= items.size() || items[i].from != Reader.Column) {
        i = searchItems(items);
    }
    Item& item = items[i];
    found.next = item.line == Reader.Line ? i + 1 : 0;
    return item;
}

// Takes the item at the read position. Its text stays in the book's line.
Item& takeItem() {
    if (Reader.Line >= Reader.Lines.size()) {
        console::fatalError("Out of DATA", "BOOK", 0x0212);
    }
    Item& item = itemAtReadPosition();
    Reader.Line = item.line;
    Reader.Column = item.column;
    if (!item.wellEnded) {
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
    // Another book's lines may stand where this one's stood: its items are found afresh.
    Reader = {std::move(lines), 0, 0};
    found = {};
}

void useBuiltInBook() {
    useBook({std::begin(PuzzleBook), std::end(PuzzleBook)});
}

void restoreData() {
    Reader.Line = 0;
    Reader.Column = 0;
}

void readText(Text& item) {
    item = takeItem().text;
}

void readNumber(float& place) {
    Item& item = takeItem();
    if (item.number == 0) {
        item.number = !item.quoted && parseNumber(item.text, item.value) ? 1 : -1;
    }
    if (item.number < 0) {
        console::fatalError("Syntax error", "BOOK", 0x0254);
    }
    place = item.value;
}

Text numberToText(float value) {
    return console::numberForm(value);
}

// The search always starts from the first item and reads every item on the way as text. The
// label it looks for is joined once, not again for every item read.
void loadPuzzle(float n) {
    static Text Label;
    static Text Wanted;
    Wanted = "PUZZLE";
    Wanted += numberToText(n);
    restoreData();
    do {
        readText(Label);
    } while (Label != Wanted);
    for (int k = 1; k <= 25; k++) {
        readNumber(Board[k]);
    }
}
