/*
 * Lays texts out on two grids of 30 rows by 80 columns, one for characters and one for colour
 * digits, and joins each into a single string with a newline after every row. The board's area is
 * written last and replaces any text there.
 */
#include "support/expected_screen.h"

namespace {
std::string joinRows(const std::vector<std::string>& rows) {
    std::string out;
    for (const std::string& row : rows) {
        out += row + "\n";
    }
    return out;
}
}  // namespace

// The board covers pixels (0,0)-(50,50): text columns 1 to 7 of rows 1 to 4.
ExpectedScreen expectedScreen(const std::vector<Placed>& texts, bool board) {
    std::vector<std::string> text(30, std::string(80, ' '));
    std::vector<std::string> colors(30, std::string(80, '.'));
    for (const Placed& placed : texts) {
        // One byte fills one column, and the text must fit in its row, since nothing wraps.
        for (std::size_t i = 0; i < placed.text.size(); ++i) {
            text[static_cast<std::size_t>(placed.row - 1)]
                [static_cast<std::size_t>(placed.column - 1) + i] = placed.text[i];
            colors[static_cast<std::size_t>(placed.row - 1)]
                  [static_cast<std::size_t>(placed.column - 1) + i] = placed.color;
        }
    }
    std::vector<std::string> textRows;
    for (int r = 0; r < 30; ++r) {
        std::string row = text[static_cast<std::size_t>(r)];
        if (board && r < 4) {
            for (int c = 0; c < 7; ++c) {
                colors[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] = '#';
            }
            std::string shaded;
            for (int c = 0; c < 7; ++c) {
                shaded += "\u2591";
            }
            // Joined on only now, because each shade character is three bytes long.
            row = shaded + row.substr(7);
        }
        textRows.push_back(row);
    }
    return {joinRows(textRows), joinRows(colors)};
}
