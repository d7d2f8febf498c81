// The quorbel program: the game on the presenter that suits where it was started.
#include "app/choose_presenter.h"
#include "app/command_line.h"
#include "app/standard_streams.h"
#include "console/program_arguments.h"
#include "console/run.h"
#include "game/pointing.h"
#include "game/screens.h"

int main(int argc, char** argv) {
    openClosedStandardStreams();
    if (auto status = handleCommandLine(argc, argv)) {
        return *status;
    }
    console::setProgramArguments(argc, argv);
    offerPointing();
    console::setPresenter(choosePresenter());
    return console::runProgram(quorbelMain).status;
}
