#include "console/terminal/frame_cells.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/font.h"
#include "console/palette.h"
#include "console/terminal/run_compaction.h"

namespace console::terminal {

namespace {

constexpr int CellCount = TextColumns * TextRows;
constexpr int TextMark = -1;  // in the owner map: a text cell
constexpr int Unowned = -2;   // a blank cell nobody draws on yet

struct Region {
    int index = 0;
    std::vector<int> cells;  // row * TextColumns + column
    Rect bounds;             // in text cells: x is the column, y the row
};

// The halves of the cells drawn with half blocks, before their characters are chosen.
struct Halves {
    std::array<bool, CellCount> placed{};
    std::array<std::uint8_t, CellCount> top{};
    std::array<std::uint8_t, CellCount> bottom{};
};

std::size_t at(int row, int column) {
    return static_cast<std::size_t>(row * TextColumns + column);
}

// A region's pixels and where they lie on the screen.
struct RegionPixels {
    Picture picture;
    int left = 0;
    int top = 0;
};

// 8-connected regions of graphic cells; `owner` gets each cell's region index.
std::vector<Region> findRegions(const std::array<bool, CellCount>& graphic,
                                std::array<int, CellCount>& owner) {
    std::vector<Region> regions;
    std::vector<int> stack;
    for (int start = 0; start < CellCount; ++start) {
        if (!graphic[start] || owner[start] >= 0) {
            continue;
        }
        Region region;
        region.index = static_cast<int>(regions.size());
        owner[start] = region.index;
        stack.push_back(start);
        while (!stack.empty()) {
            int cell = stack.back();
            stack.pop_back();
            region.cells.push_back(cell);
            int row = cell / TextColumns, column = cell % TextColumns;
            region.bounds.grow(column, row);
            for (int dy = -1; dy <= 1; ++dy) {
                for (int dx = -1; dx <= 1; ++dx) {
                    int r = row + dy, c = column + dx;
                    if (r < 0 || r >= TextRows || c < 0 || c >= TextColumns) {
                        continue;
                    }
                    int next = r * TextColumns + c;
                    if (graphic[next] && owner[next] < 0) {
                        owner[next] = region.index;
                        stack.push_back(next);
                    }
                }
            }
        }
        regions.push_back(std::move(region));
    }
    return regions;
}

// The region's pixels inside the box around its non-zero ones; pixels of cells outside the
// region count as colour 0.
RegionPixels regionPicture(const Frame& frame, const Region& region,
                           const std::array<int, CellCount>& owner) {
    auto inRegion = [&](int x, int y) {
        return owner[static_cast<std::size_t>((y / CellHeight) * TextColumns + x / CellWidth)] ==
               region.index;
    };
    int x0 = ScreenWidth, y0 = ScreenHeight, x1 = 0, y1 = 0;
    for (int y = region.bounds.top * CellHeight; y < region.bounds.bottom * CellHeight; ++y) {
        for (int x = region.bounds.left * CellWidth; x < region.bounds.right * CellWidth; ++x) {
            if (frame.pixel(x, y) != 0 && inRegion(x, y)) {
                x0 = std::min(x0, x);
                y0 = std::min(y0, y);
                x1 = std::max(x1, x + 1);
                y1 = std::max(y1, y + 1);
            }
        }
    }
    RegionPixels out{Picture{}, x0, y0};
    Picture& picture = out.picture;
    picture.width = x1 - x0;
    picture.height = y1 - y0;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width * picture.height));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            picture.pixels.push_back(inRegion(x, y) ? frame.pixel(x, y) : 0);
        }
    }
    return out;
}

// The screen pixel that a cell showing compacted sub-pixels (x, y) and (x, y + 1) stands for:
// of the two, the one from the longer run of rows, in a board the inside rather than the line.
ScreenPoint sourceOf(const RegionPixels& source, const Compacted& compact, int x, int y) {
    int row = y;
    if (y + 1 < compact.picture.height && compact.rows[static_cast<std::size_t>(y + 1)].run >
                                              compact.rows[static_cast<std::size_t>(y)].run) {
        row = y + 1;
    }
    return ScreenPoint{
        static_cast<std::int16_t>(source.left + compact.columns[static_cast<std::size_t>(x)].line),
        static_cast<std::int16_t>(source.top + compact.rows[static_cast<std::size_t>(row)].line)};
}

// Whether a picture placed at the region's top-left cell covers only the region's own cells
// and blank cells nobody else drew on.
bool fits(const Picture& picture, const Region& region, const std::array<int, CellCount>& owner) {
    int rows = (picture.height + 1) / 2;
    if (region.bounds.top + rows > TextRows || region.bounds.left + picture.width > TextColumns) {
        return false;
    }
    for (int r = region.bounds.top; r < region.bounds.top + rows; ++r) {
        for (int c = region.bounds.left; c < region.bounds.left + picture.width; ++c) {
            int o = owner[static_cast<std::size_t>(r * TextColumns + c)];
            if (o != region.index && o != Unowned) {
                return false;
            }
        }
    }
    return true;
}

void place(const RegionPixels& source, const Compacted& compact, const Region& region,
           std::array<int, CellCount>& owner, Halves& halves, CellPicture& out) {
    const Picture& picture = compact.picture;
    for (int y = 0; y < picture.height; y += 2) {
        for (int x = 0; x < picture.width; ++x) {
            std::size_t cell = at(region.bounds.top + y / 2, region.bounds.left + x);
            halves.placed[cell] = true;
            halves.top[cell] = picture.at(x, y);
            halves.bottom[cell] = y + 1 < picture.height ? picture.at(x, y + 1) : 0;
            out.points[cell] = sourceOf(source, compact, x, y);
            owner[cell] = region.index;
        }
    }
}

// The picture sampled down to the region's own cells (nearest pixel), drawn only on them.
void placeShrunk(const RegionPixels& source, const Compacted& compact, const Region& region,
                 const std::array<int, CellCount>& owner, Halves& halves, CellPicture& out) {
    const Picture& picture = compact.picture;
    int width = std::min(picture.width, region.bounds.right - region.bounds.left);
    int height = std::min(picture.height, 2 * (region.bounds.bottom - region.bounds.top));
    auto sampleX = [&](int x) { return x * picture.width / width; };
    auto sampleY = [&](int y) { return y * picture.height / height; };
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; ++x) {
            std::size_t cell = at(region.bounds.top + y / 2, region.bounds.left + x);
            if (owner[cell] != region.index) {
                continue;
            }
            halves.placed[cell] = true;
            halves.top[cell] = picture.at(sampleX(x), sampleY(y));
            halves.bottom[cell] = y + 1 < height ? picture.at(sampleX(x), sampleY(y + 1)) : 0;
            out.points[cell] = sourceOf(source, compact, sampleX(x), sampleY(y));
        }
    }
}

// The colour of the top or bottom half of cell (row, column); what is not drawn with half
// blocks, and what lies beyond the screen, is black.
std::uint8_t halfColor(const Halves& halves, int row, int column, bool topHalf) {
    if (row < 0 || row >= TextRows || !halves.placed[at(row, column)]) {
        return 0;
    }
    return topHalf ? halves.top[at(row, column)] : halves.bottom[at(row, column)];
}

// Fonts do not always draw a half block to the cell's edge: "▀" may leave a sliver at the
// top, which then shows the background (the bottom half's colour), and "▄" one at the bottom,
// which shows the top half's colour. The sliver is right when it has the colour of the
// neighbour it touches, and a seam when it cuts an area of one colour in two.
TermCell coloredCell(const Halves& halves, int row, int column) {
    std::uint8_t top = halves.top[at(row, column)], bottom = halves.bottom[at(row, column)];
    if (top == bottom) {
        return TermCell{U' ', AnyColor, top};
    }
    std::uint8_t above = halfColor(halves, row - 1, column, false);
    std::uint8_t below = halfColor(halves, row + 1, column, true);
    int upper = (bottom == above) - (top == above);
    int lower = (top == below) - (bottom == below);
    if (lower > upper) {
        return TermCell{LowerHalfBlock, bottom, top};
    }
    return TermCell{UpperHalfBlock, top, bottom};
}

// How a colour shows without colour: 0 blank, 1 to 3 the light, medium and dark shades, 4 full.
int shadeOf(std::uint8_t color) {
    Rgb rgb = VgaPalette[color & 15];
    int luma = (299 * rgb.r + 587 * rgb.g + 114 * rgb.b) / 1000;
    if (color == 0) {
        return 0;
    }
    return luma < 60 ? 1 : luma < 110 ? 2 : luma < 160 ? 3 : 4;
}

TermCell monochromeCell(const Halves& halves, int row, int column) {
    static constexpr char32_t shades[] = {U' ', U'\u2591', U'\u2592', U'\u2593', FullBlock};
    int top = shadeOf(halves.top[at(row, column)]);
    int bottom = shadeOf(halves.bottom[at(row, column)]);
    // A half of the light shade (the board's lines) is not shown beside another colour, so
    // that a cell's inside keeps its shape; a half of the medium or dark shades (the frame)
    // is, as a solid half, so that the frame's top and bottom show as well as its sides.
    auto solid = [](int shade) { return shade >= 2; };
    char32_t character;
    if (top == bottom) {
        character = shades[top];
    } else if (solid(top) && solid(bottom)) {
        character = top == 4 || bottom == 4 ? FullBlock : shades[std::max(top, bottom)];
    } else if (solid(top) || solid(bottom)) {
        character = solid(top) ? UpperHalfBlock : LowerHalfBlock;
    } else {  // black and the light shade
        character = U' ';
    }
    return TermCell{character, AnyColor, 0};
}

}  // namespace

CellPicture frameToCells(const Frame& frame, bool monochrome) {
    CellPicture out;
    CellGrid& grid = out.cells;
    Halves halves;
    std::array<bool, CellCount> graphic{};
    std::array<int, CellCount> owner{};
    owner.fill(Unowned);
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            int cell = row * TextColumns + column;
            out.points[static_cast<std::size_t>(cell)] =
                ScreenPoint{static_cast<std::int16_t>(column * CellWidth + CellWidth / 2),
                            static_cast<std::int16_t>(row * CellHeight + CellHeight / 2)};
            if (frame.cellIsBlank(row, column)) {
                continue;
            }
            if (frame.cell(row, column).printed) {
                const TextCell& text = frame.cells[static_cast<std::size_t>(cell)];
                grid[static_cast<std::size_t>(cell)] =
                    TermCell{Cp437ToUnicode[text.character], monochrome ? AnyColor : text.color, 0};
                owner[static_cast<std::size_t>(cell)] = TextMark;
                out.usedColumns = std::max(out.usedColumns, column + 1);
                out.usedRows = std::max(out.usedRows, row + 1);
            } else {
                graphic[static_cast<std::size_t>(cell)] = true;
            }
        }
    }
    std::vector<Region> regions = findRegions(graphic, owner);
    for (const Region& region : regions) {
        RegionPixels source = regionPicture(frame, region, owner);
        Compacted compact = compactRuns(source.picture, 2);
        if (fits(compact.picture, region, owner)) {
            place(source, compact, region, owner, halves, out);
            continue;
        }
        Compacted smaller = compactRuns(source.picture, 1);
        if (fits(smaller.picture, region, owner)) {
            place(source, smaller, region, owner, halves, out);
            continue;
        }
        placeShrunk(source, smaller, region, owner, halves, out);
    }
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            std::size_t cell = at(row, column);
            if (!halves.placed[cell]) {
                if (owner[cell] >= 0) {
                    out.points[cell] = ScreenPoint{};  // a region's cell its picture left empty
                }
                continue;
            }
            grid[cell] =
                monochrome ? monochromeCell(halves, row, column) : coloredCell(halves, row, column);
            if (halves.top[cell] != 0 || halves.bottom[cell] != 0) {
                out.usedColumns = std::max(out.usedColumns, column + 1);
                out.usedRows = std::max(out.usedRows, row + 1);
            }
        }
    }
    return out;
}

}  // namespace console::terminal
