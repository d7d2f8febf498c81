// What a click or a tap on the screen means to the game, and the part worth magnifying.
#pragma once

#include <vector>

#include "console/text.h"

// The keys that do what a point at screen pixel (x, y) asks for on the screen now shown: a menu
// line its digit; on the selection screen a triangle its arrow and the board Enter; in the
// editor and in play a cell the arrows that bring the frame there and Enter, the hint Escape.
// Anything else gives no key.
std::vector<console::Text> keysForPoint(int x, int y);

// Hands the console the translator above, the board's region and its description
// (game/board_view.h), for the presenters that point, magnify or read the screen aloud; called
// once before the game runs.
void offerPointing();
