// The page's recording of the game played in the tab, for its "Save recording" button.
#pragma once

namespace console {

// From now on the console hands the page the screen after each input.
void recordForPage();

}  // namespace console
