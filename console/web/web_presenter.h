// The browser page: the screen on its canvas, keys from the page.
#pragma once

#include <memory>

#include "console/presenter.h"

namespace console {

std::unique_ptr<Presenter> makeWebPresenter();

}  // namespace console
