#include "console/keyboard.h"
#include "console/screen.h"
#include "game/screens.h"
#include "game/state.h"

using namespace console;

void quorbelMain() {
    setScreenMode();
    setTextColor(5);
    locate(8, 20);
    printText("Quorbel - By Korvane");
    setTextColor(4);
    locate(9, 22);
    printText("quorbel.example.org");
    setTextColor(2);
    locate(12, 20);
    printText("1) Normal Mode");
    locate(13, 20);
    printText("2) Random Mode");
    locate(14, 20);
    printText("3) Cutsom Mode");

    do {
        KeyText = pollKey();
    } while (KeyText != "1" && KeyText != "2" && KeyText != "3");

    if (KeyText == "1") {
        selectPuzzle();
    } else if (KeyText == "2") {
        makeRandomPuzzle();
    } else {
        editPuzzle();
    }
}
