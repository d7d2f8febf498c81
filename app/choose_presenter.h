// Where the program shows itself: the one place that knows every presenter.
#pragma once

#include <memory>

#include "console/presenter.h"

std::unique_ptr<console::Presenter> choosePresenter();
