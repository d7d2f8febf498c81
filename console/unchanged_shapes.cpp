/*
 * Records for each drawing call where its pixels lie and whether they still show its colour. A
 * call gets its slot from find or search; once it has drawn, drawn() has place work out its
 * geometry the first time, then applies stored pixel masks to the shapes it overlaps. Text and
 * whole-screen changes only set unsure, which the slot's next drawn() clears. calls_ and entries_
 * share slot numbers, and shown repeats what wrong and unsure say, so it must be refreshed
 * whenever either changes.
 */
#include "console/unchanged_shapes.h"

#include <algorithm>
#include <bit>

namespace console {

void UnchangedShapes::drawn(std::size_t slot, const Shape& shape, int left, int top, int right,
                            int bottom, bool changed) {
    Entry& entry = entries_[slot];
    if (!entry.known) {
        place(slot, shape, left, top, right, bottom);
    }
    // If nothing changed, the pixels already showed this colour and the sharers' masks still hold.
    // The sharers are filled in by now, so even a first drawing reaches the shapes it covers.
    if (changed) {
        for (const Sharer& sharer : entry.sharers) {
            Entry& other = entries_[sharer.slot];
            other.wrong.clear(sharer.right) |= sharer.wrong;
            other.unsure |= sharer.unsure;
            calls_[sharer.slot].shown = !other.unsure && other.wrong.empty();
        }
    }
    entry.wrong = {};
    entry.unsure = false;
    update(slot);
}

void UnchangedShapes::changedAll() {
    for (std::size_t slot = 0; slot < Slots; ++slot) {
        // Geometry and sharers stay, as they depend on the calls alone; drawing a shape once more
        // makes it known as shown again.
        entries_[slot].unsure = true;
        calls_[slot].shown = false;
    }
}

void UnchangedShapes::changedCell(int left, int top) {
    // A cell is exactly one block wide, so only its height needs a loop.
    for (int y = top; y < top + CellHeight; y += BlockSize) {
        markUnsure(drewInto_[block(y) * BlockColumns + block(left)]);
    }
}

void UnchangedShapes::markUnsure(const SlotSet& slots) {
    for (std::size_t word = 0; word < slots.size(); ++word) {
        // Each round drops the lowest set bit, so the loop runs once per slot in the set: bit 3 of
        // word 1 is slot 67.
        for (std::uint64_t bits = slots[word]; bits != 0; bits &= bits - 1) {
            std::size_t slot = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            entries_[slot].unsure = true;
            calls_[slot].shown = false;
        }
    }
}

std::size_t UnchangedShapes::search(const Call& call) {
    std::uint64_t mixed =
        call.words[0] ^ std::rotl(call.words[1], 29) ^ std::rotl(call.words[2], 7);
    // The product's top 8 bits give a first slot from 0 to 255, which is why Slots must be 256.
    // The probing below ends because at most 192 slots are ever used.
    auto i = static_cast<std::size_t>(mixed * 0x9E3779B97F4A7C15u >> 56);
    static_assert(Slots == 256);
    for (; calls_[i].used && !(calls_[i].call == call); i = (i + 1) % Slots) {
    }
    if (!calls_[i].used) {
        // Every call keeps its own slot; should there ever be too many, all are forgotten.
        if (used_ == MostUsed) {
            // This resets used_ to 0, so the repeated search takes a free slot at once. Slot
            // numbers returned earlier may then come to stand for other calls.
            forgetAll();
            return search(call);
        }
        ++used_;
        calls_[i].used = true;
        calls_[i].shown = false;
        calls_[i].call = call;
        entries_[i].known = false;
    }
    // The former successor moves to otherNext, so when two calls take turns after the same one,
    // find reaches either without a search.
    calls_[last_].otherNext = calls_[last_].next;
    calls_[last_].next = static_cast<std::uint16_t>(i);
    last_ = static_cast<std::uint16_t>(i);
    return i;
}

void UnchangedShapes::place(std::size_t slot, const Shape& shape, int left, int top, int right,
                            int bottom) {
    Entry& entry = entries_[slot];
    entry.known = true;
    entry.shape = shape;
    entry.partCount = 0;
    entry.pixelCount = 0;
    entry.all = {};
    entry.sharers.clear();
    // A shape with nothing on the screen is known but has no pixels and enters no block, so
    // drawn() marks it shown.
    if (left > right || top > bottom) {
        return;
    }
    auto add = [&entry](int x1, int y1, int x2, int y2) {
        if (x1 <= x2 && y1 <= y2) {
            Part& part = entry.parts[static_cast<std::size_t>(entry.partCount++)];
            // The place of the part's first pixel is the count so far. The cap keeps it within 16
            // bits; a capped value is never used, since shared() returns early for a shape with
            // that many pixels.
            part = {static_cast<std::int16_t>(x1), static_cast<std::int16_t>(y1),
                    static_cast<std::int16_t>(x2), static_cast<std::int16_t>(y2),
                    static_cast<std::int16_t>(std::min(entry.pixelCount, MostPixels))};
            entry.pixelCount += (x2 - x1 + 1) * (y2 - y1 + 1);
        }
    };
    if (calls_[slot].call.kind() == Kind::Filled) {
        add(left, top, right, bottom);
    } else {
        // The edges on the screen: a corner's row, when on the screen, is the area's top or
        // bottom row; the columns take the rows between.
        bool topRow = shape.top == top;
        // A shape one row high has the same row as top and bottom; adding it twice would give its
        // pixels two places. The right column is guarded likewise.
        bool bottomRow = shape.bottom == bottom && !(topRow && bottom == top);
        if (topRow) {
            add(left, top, right, top);
        }
        if (bottomRow) {
            add(left, bottom, right, bottom);
        }
        // The columns leave out rows already added, so corners count once. An outline from (0, 0)
        // to (7, 3) has places 0-7 on top, 8-15 at the bottom, 16-17 left and 18-19 right.
        int from = topRow ? top + 1 : top, to = bottomRow ? bottom - 1 : bottom;
        bool leftColumn = shape.left == left;
        if (leftColumn) {
            add(left, from, left, to);
        }
        if (shape.right == right && !(leftColumn && right == left)) {
            add(right, from, right, to);
        }
    }
    if (entry.pixelCount <= MostPixels) {
        int count = entry.pixelCount;
        // Full words are set apart because shifting a 64-bit value by 64 is undefined. A count of
        // 70 gives a full low word and 63 in the high one.
        entry.all.low = count >= 64 ? ~std::uint64_t{0} : (std::uint64_t{1} << count) - 1;
        entry.all.high = count <= 64    ? 0
                         : count >= 128 ? ~std::uint64_t{0}
                                        : (std::uint64_t{1} << (count - 64)) - 1;
    } else {
        entry.all = {};
    }
    SlotSet near{};
    // The blocks cover the whole area, even an outline's hollow middle, so text there makes the
    // outline unsure too: an extra check, but no missed change.
    for (unsigned by = block(top); by <= block(bottom); ++by) {
        for (unsigned bx = block(left); bx <= block(right); ++bx) {
            SlotSet& slots = drewInto_[by * BlockColumns + bx];
            for (std::size_t word = 0; word < near.size(); ++word) {
                near[word] |= slots[word];
            }
            slots[slot / 64] |= std::uint64_t{1} << (slot % 64);
        }
    }
    for (std::size_t word = 0; word < near.size(); ++word) {
        for (std::uint64_t bits = near[word]; bits != 0; bits &= bits - 1) {
            std::size_t otherSlot = word * 64 + static_cast<std::size_t>(std::countr_zero(bits));
            Entry& other = entries_[otherSlot];
            if (otherSlot == slot || !other.known) {
                continue;
            }
            // Sharing a block is only a hint; the parts decide. A fill inside an outline may share
            // its blocks but none of its pixels.
            bool overlap = false;
            for (int i = 0; i < entry.partCount && !overlap; ++i) {
                for (int j = 0; j < other.partCount && !overlap; ++j) {
                    const Part& a = entry.parts[static_cast<std::size_t>(i)];
                    const Part& b = other.parts[static_cast<std::size_t>(j)];
                    overlap = a.left <= b.right && b.left <= a.right && a.top <= b.bottom &&
                              b.top <= a.bottom;
                }
            }
            if (overlap) {
                // Each list tells what its owner's drawing does to the other, in the other's own
                // pixel numbering, so the two entries differ. Both need the new shape's parts and
                // pixelCount to be complete.
                entry.sharers.push_back(sharer(entry, otherSlot));
                other.sharers.push_back(sharer(other, slot));
            }
        }
    }
}

UnchangedShapes::Sharer UnchangedShapes::sharer(const Entry& drawer, std::size_t otherSlot) const {
    const Entry& other = entries_[otherSlot];
    Sharer result;
    result.slot = static_cast<std::uint16_t>(otherSlot);
    bool sameColor = other.shape.color == drawer.shape.color;
    // A shape too large to follow has no masks: another colour makes it unsure, while the same
    // colour leaves its state as it was.
    if (other.pixelCount > MostPixels) {
        result.unsure = !sameColor;
    } else if (sameColor) {
        result.right = shared(other, drawer);
    } else {
        result.wrong = shared(other, drawer);
    }
    return result;
}

UnchangedShapes::Pixels UnchangedShapes::shared(const Entry& receiver, const Entry& drawer) {
    Pixels pixels;
    // Past this point every place is below 128 and fits the two words.
    if (receiver.pixelCount > MostPixels) {
        return pixels;
    }
    for (int i = 0; i < receiver.partCount; ++i) {
        const Part& mine = receiver.parts[static_cast<std::size_t>(i)];
        for (int j = 0; j < drawer.partCount; ++j) {
            const Part& theirs = drawer.parts[static_cast<std::size_t>(j)];
            for (int y = std::max(mine.top, theirs.top); y <= std::min(mine.bottom, theirs.bottom);
                 ++y) {
                for (int x = std::max(mine.left, theirs.left);
                     x <= std::min(mine.right, theirs.right); ++x) {
                    // Places run row by row: in a part 3 wide that starts at (10, 5) with first 8,
                    // pixel (11, 6) has place 8 + 3 + 1 = 12.
                    int place = mine.first + (y - mine.top) * mine.width() + (x - mine.left);
                    (place < 64 ? pixels.low : pixels.high) |= std::uint64_t{1} << (place % 64);
                }
            }
        }
    }
    return pixels;
}

// The block sets must be emptied too, since slots are given to new calls. The next links may stay:
// find compares the call and used before following one.
void UnchangedShapes::forgetAll() {
    for (std::size_t slot = 0; slot < Slots; ++slot) {
        calls_[slot].used = false;
        calls_[slot].shown = false;
        entries_[slot].known = false;
        entries_[slot].sharers.clear();
    }
    for (SlotSet& slots : drewInto_) {
        slots.fill(0);
    }
    used_ = 0;
}

}  // namespace console
