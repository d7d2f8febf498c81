// The quorbel program: the game on the presenter that suits where it was started.
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "app/choose_presenter.h"
#include "app/command_line.h"
#include "app/program_output.h"
#include "app/record_file.h"
#include "app/standard_streams.h"
#include "console/program_arguments.h"
#include "console/recorder.h"
#include "console/run.h"
#include "game/pointing.h"
#include "game/screens.h"

namespace {

int cannotRecord(const std::string& path) {
    printError("quorbel: cannot write the record '" + path + "': " + std::strerror(errno) + "\n");
    return 1;
}

}  // namespace

int main(int argc, char** argv) {
    openClosedStandardStreams();
    ProgramOptions options;
    if (auto status = handleCommandLine(argc, argv, options)) {
        return *status;
    }
    console::setProgramArguments(argc, argv);
    // The record is opened before anything is shown, so that a file that cannot be written
    // stops the program at once.
    RecordFile record;
    if (!options.recordPath.empty()) {
        if (!record.open(options.recordPath)) {
            return cannotRecord(options.recordPath);
        }
        console::setRecorder(&record);
    }
    offerPointing();
    console::setPresenter(choosePresenter(options.lines));
    int status = console::runProgram(quorbelMain).status;
    console::setRecorder(nullptr);
    if (!record.close()) {
        return cannotRecord(options.recordPath);
    }
    return status;
}
