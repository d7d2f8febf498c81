// The quorbel program: the game on the presenter that suits where it was started.
#include "app/choose_presenter.h"
#include "console/run.h"
#include "game/pointing.h"
#include "game/screens.h"

int main() {
    offerPointing();
    console::setPresenter(choosePresenter());
    return console::runProgram(quorbelMain).status;
}
