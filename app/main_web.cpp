// The page's program: the game called straight from main, so that the toolchain sees every
// function on the stack while the page waits (console/presenter_calls.h). The page has no
// command line and only itself to show the game on; the run never returns here, the page parks
// it at its end. The page records the game for its "Save recording" button.
#include "console/web/page_recording.h"
#include "game/pointing.h"
#include "game/screens.h"

int main() {
    offerPointing();
    console::recordForPage();
    quorbelMain();
}
