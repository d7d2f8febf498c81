// Placeholder until the desktop window exists: there is never a display.
#include "console/presenters.h"

namespace console {
std::unique_ptr<Presenter> makeWindowPresenter() {
    return nullptr;
}
}  // namespace console
