// The end of a run in the browser, which has no exceptions to unwind to runProgram with.
#pragma once

#include <string>

namespace console {

// Tells the page how the run ended (exit status, fatal error line or empty) and never returns:
// the program stays parked until the page is reloaded.
[[noreturn]] void endRunOnPage(int status, const std::string& error);

}  // namespace console
