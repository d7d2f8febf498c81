// A run on the terminal presenter that ends in a fatal error, its report starting at the row
// given: terminal_fatal_report ROW. The end-to-end tests see where the report's "Hit any key"
// prompt appears, and where it does not.
#include <cstdio>
#include <cstdlib>

#include "console/run.h"
#include "console/screen.h"
#include "console/terminal/terminal_presenter.h"

namespace {

int reportRow = 1;

void failingProgram() {
    console::setScreenMode();
    console::locate(static_cast<float>(reportRow), 1);
    console::printText("The run so far");
    console::fatalError("Illegal function call", "TEST", 0x1234);
}

}  // namespace

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: terminal_fatal_report ROW\n");
        return 2;
    }
    reportRow = std::atoi(argv[1]);
    std::unique_ptr<console::Presenter> terminal = console::makeTerminalPresenter();
    if (!terminal) {
        std::fprintf(stderr, "no terminal\n");
        return 2;
    }
    console::setPresenter(std::move(terminal));
    return console::runProgram(failingProgram).status;
}
