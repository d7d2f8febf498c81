#include "console/terminal/frame_cells.h"

#include <algorithm>
#include <array>
#include <vector>

#include "console/font.h"
#include "console/screen_report.h"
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
Picture regionPicture(const Frame& frame, const Region& region,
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
    Picture picture;
    picture.width = x1 - x0;
    picture.height = y1 - y0;
    picture.pixels.reserve(static_cast<std::size_t>(picture.width * picture.height));
    for (int y = y0; y < y1; ++y) {
        for (int x = x0; x < x1; ++x) {
            picture.pixels.push_back(inRegion(x, y) ? frame.pixel(x, y) : 0);
        }
    }
    return picture;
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

void place(const Picture& picture, const Region& region, std::array<int, CellCount>& owner,
           CellGrid& grid) {
    for (int y = 0; y < picture.height; y += 2) {
        for (int x = 0; x < picture.width; ++x) {
            std::uint8_t top = picture.at(x, y);
            std::uint8_t bottom = y + 1 < picture.height ? picture.at(x, y + 1) : 0;
            int r = region.bounds.top + y / 2, c = region.bounds.left + x;
            cellAt(grid, r, c) = halfBlock(top, bottom);
            owner[static_cast<std::size_t>(r * TextColumns + c)] = region.index;
        }
    }
}

// The picture sampled down to the region's own cells (nearest pixel), drawn only on them.
void placeShrunk(const Picture& picture, const Region& region,
                 const std::array<int, CellCount>& owner, CellGrid& grid) {
    int width = std::min(picture.width, region.bounds.right - region.bounds.left);
    int height = std::min(picture.height, 2 * (region.bounds.bottom - region.bounds.top));
    auto sample = [&](int x, int y) {
        if (y >= height) {
            return std::uint8_t{0};
        }
        return picture.at(x * picture.width / width, y * picture.height / height);
    };
    for (int y = 0; y < height; y += 2) {
        for (int x = 0; x < width; ++x) {
            int r = region.bounds.top + y / 2, c = region.bounds.left + x;
            if (owner[static_cast<std::size_t>(r * TextColumns + c)] == region.index) {
                cellAt(grid, r, c) = halfBlock(sample(x, y), sample(x, y + 1));
            }
        }
    }
}

}  // namespace

CellGrid frameToCells(const Frame& frame) {
    CellGrid grid{};
    std::array<bool, CellCount> graphic{};
    std::array<int, CellCount> owner{};
    owner.fill(Unowned);
    for (int row = 0; row < TextRows; ++row) {
        for (int column = 0; column < TextColumns; ++column) {
            int cell = row * TextColumns + column;
            if (frame.cellIsBlank(row, column)) {
                continue;
            }
            if (cellShowsItsCharacter(frame, row, column)) {
                const TextCell& text = frame.cells[static_cast<std::size_t>(cell)];
                grid[static_cast<std::size_t>(cell)] =
                    TermCell{Cp437ToUnicode[text.character], text.color, 0};
                owner[static_cast<std::size_t>(cell)] = TextMark;
            } else {
                graphic[static_cast<std::size_t>(cell)] = true;
            }
        }
    }
    for (const Region& region : findRegions(graphic, owner)) {
        Picture picture = regionPicture(frame, region, owner);
        Picture compact = compactRuns(picture, 2);
        if (fits(compact, region, owner)) {
            place(compact, region, owner, grid);
            continue;
        }
        Picture smaller = compactRuns(picture, 1);
        if (fits(smaller, region, owner)) {
            place(smaller, region, owner, grid);
            continue;
        }
        placeShrunk(smaller, region, owner, grid);
    }
    return grid;
}

}  // namespace console::terminal
