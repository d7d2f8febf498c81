// The desktop window, through SDL2.
#pragma once

#include <memory>

#include "console/presenter.h"

namespace console {

// A desktop window, or null when there is no usable graphical display.
std::unique_ptr<Presenter> makeWindowPresenter();

}  // namespace console
