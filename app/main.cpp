// The quorbel program: the game on the presenter that suits where it was started.
#include "app/choose_presenter.h"
#include "console/run.h"
#include "game/screens.h"

int main() {
    console::setPresenter(choosePresenter());
    return console::runProgram(quorbelMain).status;
}
