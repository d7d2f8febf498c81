/*
 * Draws the title and the menu, waits for a valid choice and passes control to the chosen screen,
 * which does not return.
 */
#include "console/keyboard.h"
#include "console/screen.h"
#include "game/layout.h"
#include "game/screens.h"
#include "game/state.h"

using namespace console;

void quorbelMain() {
    setScreenMode();
    setTextColor(5);
    locate(TitleLine.Row, TitleLine.Column);
    printText(TitleLine.Text);
    setTextColor(4);
    locate(AddressLine.Row, AddressLine.Column);
    printText(AddressLine.Text);
    setTextColor(2);
    locate(MenuLines[0].Row, MenuLines[0].Column);
    printText(MenuLines[0].Text);
    locate(MenuLines[1].Row, MenuLines[1].Column);
    printText(MenuLines[1].Text);
    locate(MenuLines[2].Row, MenuLines[2].Column);
    printText(MenuLines[2].Text);

    // An empty poll matches none of the three, so the loop keeps polling through silence and other
    // keys alike.
    do {
        KeyText = pollKey();
    } while (KeyText != "1" && KeyText != "2" && KeyText != "3");

    if (KeyText == "1") {
        selectPuzzle();
    } else if (KeyText == "2") {
        makeRandomPuzzle();
    } else {
        // Only "3" can be left here.
        editPuzzle();
    }
}
