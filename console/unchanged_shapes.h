// Which boxes and fills the screen still shows exactly as they were drawn.
//
// The game redraws its whole board after every key, and nearly all of it is already on the
// screen. A shape drawn again with the same arguments, every pixel of which still shows its
// colour, would change nothing, so the screen services skip it without reading its pixels.
//
// Each shape knows the shapes whose pixels share some of its own, and which of its pixels
// those are. When a shape draws and changes something, its pixels all show its colour: a
// shape sharing them in another colour now has those pixels wrong, one in the same colour has
// them right again. So the frame that moves over the board's outlines, and the outlines drawn
// back over it, leave every other cell known to be as drawn. Text and clearing the screen are
// followed less closely: a shape in a block of 8×8 pixels they touch is checked pixel by pixel
// when it is drawn next.
#pragma once

#include <array>
#include <cstdint>
#include <cstring>
#include <vector>

#include "console/drawing_arguments.h"
#include "console/frame.h"

namespace console {

class UnchangedShapes {
  public:
    enum class Kind : std::uint32_t { Outline, Filled };

    // A drawing call as the game made it: its arguments exactly, bit for bit, two to a word,
    // so that two calls compare in one comparison.
    struct Call {
        std::array<std::uint64_t, 3> words{};

        Call(Kind kind, float x1, float y1, float x2, float y2, float color)
            : words{pair(x1, y1), pair(x2, y2),
                    bitsOf(color) | std::uint64_t{static_cast<std::uint32_t>(kind)} << 32} {}
        Kind kind() const { return static_cast<Kind>(words[2] >> 32); }
        [[gnu::always_inline]] bool operator==(const Call& other) const {
            return ((words[0] ^ other.words[0]) | (words[1] ^ other.words[1]) |
                    (words[2] ^ other.words[2])) == 0;
        }

      private:
        // memcpy, not std::bit_cast, which the page's compiler lacks.
        static std::uint64_t bitsOf(float value) {
            std::uint32_t bits;
            std::memcpy(&bits, &value, sizeof bits);
            return bits;
        }
        static std::uint64_t pair(float low, float high) {
            return bitsOf(low) | bitsOf(high) << 32;
        }
    };

    // A set of up to 128 of a shape's pixels, by their place in its list of pixels.
    struct Pixels {
        std::uint64_t low = 0, high = 0;
        bool empty() const { return (low | high) == 0; }
        Pixels& operator|=(const Pixels& other) {
            low |= other.low, high |= other.high;
            return *this;
        }
        Pixels& clear(const Pixels& other) {
            low &= ~other.low, high &= ~other.high;
            return *this;
        }
    };

    // The slot of the record for `call`. A game makes the same calls in the same order again
    // and again, so the call after the last one found is tried first.
    [[gnu::always_inline]] std::size_t find(const Call& call) {
        std::uint16_t guess = calls_[last_].next;
        if (calls_[guess].call == call && calls_[guess].used) {
            last_ = guess;
            return guess;
        }
        // The call that came after the last one the time before, as a cell's inside drawn in
        // its other colour after a press.
        std::uint16_t other = calls_[last_].otherNext;
        if (calls_[other].call == call && calls_[other].used) {
            calls_[last_].otherNext = guess;
            calls_[last_].next = other;
            last_ = other;
            return other;
        }
        return search(call);
    }

    // Whether `call` is the one expected after the last one found and still shown (as nearly
    // every call of a board drawn again is); if so it counts as found.
    [[gnu::always_inline]] bool shownAsExpected(const Call& call) {
        std::uint16_t guess = calls_[last_].next;
        const Slot& slot = calls_[guess];
        if (slot.call == call && slot.used && slot.shown) {
            last_ = guess;
            return true;
        }
        return false;
    }

    // The shape of the call in the slot, worked out when it was first drawn, if it has been.
    const Shape* shape(std::size_t slot) const {
        return entries_[slot].known ? &entries_[slot].shape : nullptr;
    }

    // Whether the call in the slot was drawn and every pixel it drew still shows its colour.
    [[gnu::always_inline]] bool stillShown(std::size_t slot) const { return calls_[slot].shown; }

    // Whether every pixel the call in the slot drew is known to show another colour now, so
    // that drawing it again changes them all.
    bool allWrong(std::size_t slot) const {
        const Entry& entry = entries_[slot];
        return entry.known && !entry.unsure && entry.pixelCount > 0 &&
               entry.pixelCount <= MostPixels &&
               ((entry.wrong.low ^ entry.all.low) | (entry.wrong.high ^ entry.all.high)) == 0;
    }

    // The slot's call has just drawn `shape` into the area from (left, top) to (right,
    // bottom) inclusive, on the screen (the area may be empty): all its pixels there show its
    // colour now; `changed` if any did not before. The same call always draws the same shape.
    void drawn(std::size_t slot, const Shape& shape, int left, int top, int right, int bottom,
               bool changed);

    // The text cell whose top-left pixel is (left, top) has changed.
    void changedCell(int left, int top);
    // Anything may have changed.
    void changedAll();

  private:
    static constexpr unsigned BlockSize = 8;
    static constexpr unsigned BlockColumns = ScreenWidth / BlockSize;
    static constexpr unsigned BlockRows = ScreenHeight / BlockSize;
    static_assert(CellWidth == BlockSize && CellHeight % BlockSize == 0);
    // A board of 25 cells makes about 100 different calls; slots stay partly free, so that a
    // call is found at or soon after its first slot.
    static constexpr std::size_t Slots = 256;
    static constexpr std::size_t MostUsed = Slots * 3 / 4;
    static constexpr int MostPixels = 128;  // the most that a shape follows one by one
    using SlotSet = std::array<std::uint64_t, Slots / 64>;

    // A rectangle of a shape's pixels, inclusive; `first` is the place of its top-left pixel.
    struct Part {
        std::int16_t left = 0, top = 0, right = -1, bottom = -1;
        std::int16_t first = 0;
        int width() const { return right - left + 1; }
    };
    // Another shape that shares pixels with this one, and what this one's drawing does to
    // them: of the other's own pixels, those it makes right (the same colour) or wrong.
    struct Sharer {
        Pixels right, wrong;
        std::uint16_t slot = 0;
        bool unsure = false;  // the other has too many pixels to follow, and another colour
    };

    // What is looked at for every call, apart from the rest.
    struct Slot {
        Call call{Kind::Outline, 0, 0, 0, 0, 0};
        std::uint16_t next = 0;       // the slot of the call that came after this one last time
        std::uint16_t otherNext = 0;  // and the time before, when another
        bool used = false;            // the slot holds a call
        bool shown = false;           // known, and no pixel wrong or unsure
    };
    struct Entry {
        bool known = false;  // drawn once
        Shape shape;
        std::array<Part, 4> parts{};  // its pixels on the screen, none in two parts
        int partCount = 0;
        int pixelCount = 0;
        Pixels all;           // all its pixels, when it has few enough to follow
        Pixels wrong;         // those that show another colour now
        bool unsure = false;  // something other than a shape may have changed some
        std::vector<Sharer> sharers;
    };

    std::size_t search(const Call& call);
    // What drawing `drawer` does to the shape in `otherSlot`.
    Sharer sharer(const Entry& drawer, std::size_t otherSlot) const;
    void place(std::size_t slot, const Shape& shape, int left, int top, int right, int bottom);
    // The pixels of `receiver` that `drawer` draws too.
    static Pixels shared(const Entry& receiver, const Entry& drawer);
    void forgetAll();
    void markUnsure(const SlotSet& slots);

    static unsigned block(int pixel) { return static_cast<unsigned>(pixel) / BlockSize; }

    void update(std::size_t slot) {
        const Entry& entry = entries_[slot];
        calls_[slot].shown = entry.known && !entry.unsure && entry.wrong.empty();
    }

    std::array<Slot, Slots> calls_{};
    std::array<Entry, Slots> entries_{};
    std::size_t used_ = 0;
    std::uint16_t last_ = 0;
    std::array<SlotSet, BlockColumns * BlockRows> drewInto_{};  // the slots that drew into a block
};

}  // namespace console
