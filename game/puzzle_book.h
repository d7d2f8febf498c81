// The built-in puzzles, kept as lines of text items and read one item after another.
#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "console/text.h"

// The read position over a book of text lines: the item that the next read takes.
struct DataReader {
    std::vector<std::string_view> Lines;
    std::size_t Line;
    std::size_t Column;
};
extern DataReader Reader;

// The 30 lines of the five built-in puzzles: a label line, then five rows of cells.
extern const std::string_view PuzzleBook[30];

// Hands the reader another book (tests and fuzzing); its lines must outlive the reads.
// With no argument it reads the built-in one again.
void useBook(std::vector<std::string_view> lines);
void useBuiltInBook();

void restoreData();
void readText(console::Text& item);
void readNumber(float& place);

// The number form without its final blank: numberToText(1) is " 1".
console::Text numberToText(float value);

void loadPuzzle(float n);
