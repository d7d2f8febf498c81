// How a screen is known: by a text of the layout table that only it shows, where the table puts
// it (each such text stands on one row).
#pragma once

#include "console/numbers.h"
#include "console/screen.h"
#include "game/layout.h"

inline bool shown(const ScreenText& text) {
    return console::textShownAt(console::nearestInteger(text.Row),
                                console::nearestInteger(text.Column), text.Text);
}
