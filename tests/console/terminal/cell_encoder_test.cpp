/*
 * Replays the encoder's output in a small terminal model and compares the resulting cells with the
 * grid that was sent, so the drawing tests depend on the picture and hardly on the exact bytes.
 * sampleGrid supplies colours, half blocks and a character in the last cell; CellEncoder::update
 * turns the grid into bytes, and MiniTerminal::apply parses them into cells. Both sides keep state
 * between calls: a later update holds only changes, so it must be applied in order and to the same
 * terminal, unless forget() came before it.
 */
#include "console/terminal/cell_encoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/palette.h"

namespace console::terminal {
namespace {

// Just enough of a terminal to replay what the encoder writes: cursor moves, SGR colours
// (16-colour and 24-bit, turned back into VGA numbers) and UTF-8 characters.
struct MiniTerminal {
    CellGrid cells{};
    int row = 0, column = 0, fg = -1, bg = -1;

    static int vgaOfRgb(int r, int g, int b) {
        for (int i = 0; i < 16; ++i) {
            Rgb c = VgaPalette[static_cast<std::size_t>(i)];
            if (c.r == r && c.g == g && c.b == b) {
                return i;
            }
        }
        // Neither a VGA number nor -1, which stands for no colour received yet, so an unknown
        // colour cannot pass for a right one.
        return -2;
    }
    static int vgaOfAnsi(int ansi) {
        for (int i = 0; i < 16; ++i) {
            if (ansiColor(i) == ansi) {
                return i;
            }
        }
        return -2;
    }
    void sgr(const std::vector<int>& p) {
        for (std::size_t i = 0; i < p.size(); ++i) {
            int v = p[i];
            // A 24-bit colour takes five parameters, 38 or 48, then 2, red, green and blue; the
            // four after the first are skipped so they are not read as codes of their own.
            if ((v == 38 || v == 48) && i + 4 < p.size() && p[i + 1] == 2) {
                (v == 38 ? fg : bg) = vgaOfRgb(p[i + 2], p[i + 3], p[i + 4]);
                i += 4;
            } else if (v >= 30 && v <= 37) {
                fg = vgaOfAnsi(v - 30);
            } else if (v >= 90 && v <= 97) {
                fg = vgaOfAnsi(v - 90 + 8);
            } else if (v >= 40 && v <= 47) {
                bg = vgaOfAnsi(v - 40);
            } else if (v >= 100 && v <= 107) {
                bg = vgaOfAnsi(v - 100 + 8);
            } else {
                ADD_FAILURE() << "unexpected SGR " << v;
            }
        }
    }
    void apply(const std::string& bytes) {
        for (std::size_t i = 0; i < bytes.size();) {
            if (bytes[i] == '\x1b') {
                ASSERT_EQ(bytes[i + 1], '[');
                std::size_t end = bytes.find_first_of("HCm", i + 2);
                std::vector<int> p;
                std::string body = bytes.substr(i + 2, end - i - 2);
                // Letting at reach body.size() makes an empty body run once and yield a single 0,
                // so p[0] exists below; an empty parameter also counts as 0.
                for (std::size_t at = 0; at <= body.size();) {
                    std::size_t semi = std::min(body.find(';', at), body.size());
                    p.push_back(semi > at ? std::stoi(body.substr(at, semi - at)) : 0);
                    at = semi + 1;
                }
                if (bytes[end] == 'H') {
                    row = p[0] > 0 ? p[0] - 1 : 0;
                    column = p.size() > 1 && p[1] > 0 ? p[1] - 1 : 0;
                } else if (bytes[end] == 'C') {
                    column += p[0] > 0 ? p[0] : 1;
                } else {
                    sgr(p);
                }
                i = end + 1;
                continue;
            }
            unsigned char lead = static_cast<unsigned char>(bytes[i]);
            std::size_t length = lead < 0x80 ? 1 : lead < 0xE0 ? 2 : lead < 0xF0 ? 3 : 4;
            // The lead byte keeps 5, 4 or 3 bits for lengths 2, 3 and 4. E2 96 BA gives 2, then
            // 0x96, then 0x25BA.
            char32_t c = length == 1 ? lead : lead & (0x3F >> (length - 1));
            for (std::size_t k = 1; k < length; ++k) {
                c = (c << 6) | (static_cast<unsigned char>(bytes[i + k]) & 0x3F);
            }
            ASSERT_LT(column, TextColumns);
            // A space shows no foreground, so it is stored as AnyColor whatever colour was last
            // set.
            cellAt(cells, row, column++) =
                TermCell{c, c == U' ' ? AnyColor : static_cast<std::uint8_t>(fg),
                         static_cast<std::uint8_t>(bg)};
            i += length;
        }
    }
};

CellGrid sampleGrid() {
    CellGrid grid{};
    for (int i = 0; i < 16; ++i) {
        cellAt(grid, 0, i) =
            TermCell{U'A' + static_cast<char32_t>(i), static_cast<std::uint8_t>(i), 0};
        cellAt(grid, 1, i) =
            halfBlock(static_cast<std::uint8_t>(i), static_cast<std::uint8_t>(15 - i));
    }
    cellAt(grid, 29, 79) = TermCell{U'\u25BA', 2, 0};
    return grid;
}

TEST(TerminalCellEncoder, VgaColoursMapToAnsiInRedGreenBlueOrder) {
    // VGA: 1 blue, 2 green, 4 red, 6 brown; ANSI: 1 red, 2 green, 4 blue, 3 yellow.
    const int expected[16] = {0, 4, 2, 6, 1, 5, 3, 7, 8, 12, 10, 14, 9, 13, 11, 15};
    for (int vga = 0; vga < 16; ++vga) {
        EXPECT_EQ(ansiColor(vga), expected[vga]) << vga;
    }
}

TEST(TerminalCellEncoder, WritesEveryCellFirstAndThenOnlyChangedOnes) {
    for (ColorMode mode : {ColorMode::Ansi16, ColorMode::TrueColor}) {
        CellEncoder encoder(mode);
        MiniTerminal terminal;
        CellGrid grid = sampleGrid();
        terminal.apply(encoder.update(grid));
        EXPECT_EQ(terminal.cells, grid);

        cellAt(grid, 0, 3) = TermCell{U'x', 11, 0};
        cellAt(grid, 20, 40) = halfBlock(4, 11);
        std::string change = encoder.update(grid);
        terminal.apply(change);
        EXPECT_EQ(terminal.cells, grid);
        // The grid has 2400 cells, so fewer than 70 bytes shows that the unchanged cells were not
        // all sent again.
        EXPECT_LT(change.size(), 70u);
        EXPECT_EQ(encoder.update(grid), "");

        encoder.forget();  // after anything else wrote, all of it again
        MiniTerminal fresh;
        fresh.apply(encoder.update(grid));
        EXPECT_EQ(fresh.cells, grid);
    }
}

}  // namespace
}  // namespace console::terminal
