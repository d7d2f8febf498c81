// The quorbel program: the game on the presenter that suits where it was started.
#include "app/choose_presenter.h"
#include "app/command_line.h"
#include "app/standard_streams.h"
#include "console/run.h"
#include "game/pointing.h"
#include "game/screens.h"

int main(int argc, char** argv) {
    openClosedStandardStreams();
    ProgramOptions options;
    if (auto status = handleCommandLine(argc, argv, options)) {
        return *status;
    }
    offerPointing();
    console::setPresenter(choosePresenter(options.lines));
    return console::runProgram(quorbelMain).status;
}
