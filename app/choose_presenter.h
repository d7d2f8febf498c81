// Where the program shows itself: the one place that knows every presenter.
#pragma once

#include <memory>

#include "console/presenter.h"

// `lines`: the terminal's line mode (quorbel --lines), not on Windows.
std::unique_ptr<console::Presenter> choosePresenter(bool lines);
