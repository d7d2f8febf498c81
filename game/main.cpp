// The quorbel program: the game on the presenter that suits where it was started.
#include "console/presenters.h"
#include "console/run.h"
#include "game/screens.h"

int main() {
    console::setPresenter(console::choosePresenter());
    return console::runProgram(quorbelMain).status;
}
