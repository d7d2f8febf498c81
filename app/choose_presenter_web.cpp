#include "app/choose_presenter.h"

// In the browser there is only the page, which the console calls directly: the build links it
// in place of the calls of a presenter object (console/presenter_calls.h), so none is set.
std::unique_ptr<console::Presenter> choosePresenter() {
    return nullptr;
}
