#include "console/text_rows.h"

#include "console/font.h"
#include "console/text.h"

namespace console {

char32_t cellCharacter(const Frame& frame, int row, int column) {
    const TextCell& cell = frame.cell(row, column);
    return cell.printed ? Cp437ToUnicode[cell.character] : U' ';
}

std::string textRow(const Frame& frame, int row) {
    std::string out;
    std::size_t end = 0;  // the length of `out` up to its last character that is not a space
    for (int column = 0; column < TextColumns; ++column) {
        char32_t shown = cellCharacter(frame, row, column);
        if (shown == U' ' && out.empty()) {
            continue;
        }
        out += utf8(shown);
        if (shown != U' ') {
            end = out.size();
        }
    }
    out.resize(end);
    return out;
}

}  // namespace console
