// What the screen services' files share: the screen they write, and how the file that draws
// boxes and fills hears of the changes the others make.
//
// drawBox and fillBox come in two files, of which the build links one. The native programs'
// (boxes_recorded.cpp) keeps a record of the shapes the screen still shows, so that the board
// the game redraws after every key costs next to nothing; the page's (boxes_plain.cpp)
// compares and paints pixel by pixel, which is far less code to download. Both change the same
// pixels, text cells, changed rectangle and version.
#pragma once

#include "console/screen_state.h"

namespace console {

// The screen; only the screen services write it, everyone else reads screenState().
extern ScreenState screen;

// The text cell whose top-left pixel is (left, top) was printed.
void boxesTextCellPrinted(int left, int top);
// Anything on the screen may have changed.
void boxesScreenChanged();

}  // namespace console
