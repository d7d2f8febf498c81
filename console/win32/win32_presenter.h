// The Windows window, on the Win32 API: the screen through GDI at a whole scale, keys and
// clicks from the window, and from standard input when that is a pipe or a file.
#pragma once

#include <memory>

#include "console/presenter.h"

namespace console {

// A window, or null when none can open (no desktop to open it on). Its icon is the program's
// first icon resource, as Explorer shows it.
std::unique_ptr<Presenter> makeWin32Presenter();

}  // namespace console
