#include "app/choose_presenter.h"

#include "console/web/web_presenter.h"

// In the browser there is only the page.
std::unique_ptr<console::Presenter> choosePresenter() {
    return console::makeWebPresenter();
}
