// Placeholder until the terminal presenter exists: standard output is never shown to.
#include "console/presenters.h"

namespace console {
std::unique_ptr<Presenter> makeTerminalPresenter() {
    return nullptr;
}
}  // namespace console
