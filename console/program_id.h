// The name the desktop knows the program by (its desktop entry's name without ".desktop"), for
// the presenters that can tell the desktop which program a window belongs to (a window's class
// on X11, its app_id on Wayland), so that docks and task bars put it under the launcher's icon.
// The program hands it over before it runs.
#pragma once

#include <string_view>

namespace console {

// `id` must outlive the run.
void setProgramId(std::string_view id);
std::string_view programId();  // empty: none given

}  // namespace console
