// Screen services: one 640×480 16-colour screen with an 80 × 30 grid of 8×16 text cells.
// Rows and columns count from 1, pixels from (0, 0) at the top left.
#pragma once

#include <string_view>

#include "console/text.h"

namespace console {

enum LineEnd { WithLineEnd, NoLineEnd };

// All pixels colour 0, text position 1,1, text colour 15.
void setScreenMode();
// Colour 0..15 of characters printed later.
void setTextColor(float color);
// Row 1..30, column 1..80; moves only the text position.
void locate(float row, float column);
void printText(std::string_view text, LineEnd end = WithLineEnd);
// The number form: a sign place, up to 7 significant digits, one blank after.
void printNumber(float value, LineEnd end = WithLineEnd);
// All pixels colour 0, text position 1,1; the text colour stays.
void clearScreen();
// The four edges through both corners, corners included.
void drawBox(float x1, float y1, float x2, float y2, float color);
// Every pixel between the corners, both included.
void fillBox(float x1, float y1, float x2, float y2, float color);

// Whether the text cells from row, column (from 1) on show `text`, each as printed there.
bool textShownAt(int row, int column, std::string_view text);

// Names the part of the screen, corners included, that a presenter short of room (a phone's
// page) may show magnified; it stays named from one run to the next.
void nameMagnifiedRegion(float x1, float y1, float x2, float y2);

}  // namespace console
