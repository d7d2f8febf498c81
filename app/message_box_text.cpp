/*
 * Undoes line breaks made for a fixed width. Lines are taken off the front of the text one by one,
 * and the indentation of each, with the kind of line before it, decides whether it extends the
 * last collected line or starts another.
 */
#include "app/message_box_text.h"

#include <vector>

namespace {

// An empty line or one of spaces alone gives its full length, which messageBoxText takes as blank.
std::size_t indentOf(std::string_view line) {
    std::size_t indent = line.find_first_not_of(' ');
    return indent == std::string_view::npos ? line.size() : indent;
}

// "  name   text" as "name: text": the columns would not line up in a proportional font.
std::string listRow(std::string_view line) {
    line.remove_prefix(indentOf(line));
    std::size_t gap = line.find("  ");
    if (gap == std::string_view::npos) {
        return std::string(line);
    }
    // For "  play       arrows move" the indent is gone, the gap is at 4, and the result is "play:
    // arrows move".
    std::string_view text = line.substr(gap);
    text.remove_prefix(indentOf(text));
    std::string row(line.substr(0, gap));
    row.append(": ").append(text);
    return row;
}

}  // namespace

std::string messageBoxText(std::string_view consoleText) {
    enum class Last { Blank, Plain, Row };
    std::vector<std::string> lines;
    // Starting as Blank keeps both joining branches from calling back() on an empty vector.
    Last last = Last::Blank;
    while (!consoleText.empty()) {
        std::size_t end = consoleText.find('\n');
        std::string_view line = consoleText.substr(0, end);
        consoleText.remove_prefix(end == std::string_view::npos ? consoleText.size() : end + 1);
        std::size_t indent = indentOf(line);
        if (indent == line.size()) {
            lines.emplace_back();
            last = Last::Blank;
        } else if (indent > 2 && last != Last::Blank) {
            lines.back().append(" ").append(line.substr(indent));  // a row's text goes on
        } else if (indent > 0) {
            lines.push_back(listRow(line));
            last = Last::Row;
        } else if (last == Last::Plain) {
            lines.back().append(" ").append(line);
        } else {
            lines.emplace_back(line);
            last = Last::Plain;
        }
    }
    std::string text;
    for (const std::string& line : lines) {
        text.append(line).append("\n");
    }
    return text;
}
