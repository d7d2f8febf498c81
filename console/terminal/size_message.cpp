/*
 * Words the notice for a terminal that is too small and wraps it at spaces to the width of that
 * terminal.
 */
#include "console/terminal/size_message.h"

#include <string_view>

namespace console::terminal {

std::vector<std::string> sizeMessage(Requirement need, int columns, int rows) {
    std::string text = "Quorbel needs a terminal of at least " + std::to_string(need.columns) +
                       " x " + std::to_string(need.rows) + " characters; this one is " +
                       std::to_string(columns) + " x " + std::to_string(rows) +
                       ". Please make it larger. Ctrl+C twice quits.";
    std::vector<std::string> lines(1);
    // The fallback serves the wrapping only; the text still states `columns` as given.
    int width = columns > 0 ? columns : 80;
    // Split by hand: a string stream would link the whole of iostreams into the program.
    std::string_view rest = text;
    while (!rest.empty()) {
        std::size_t end = rest.find(' ');
        std::string_view word = rest.substr(0, end);
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        if (word.empty()) {
            continue;
        }
        std::string& line = lines.back();
        // The 1 is the joining space: at width 20, a line of 12 takes a word of 7 but not one of
        // 8. A word wider than the line is left whole.
        if (!line.empty() && static_cast<int>(line.size() + 1 + word.size()) > width) {
            lines.emplace_back();
        }
        // Adding a line can move the strings, so `line` must not be used from here on.
        if (!lines.back().empty()) {
            lines.back() += ' ';
        }
        lines.back() += word;
    }
    return lines;
}

}  // namespace console::terminal
