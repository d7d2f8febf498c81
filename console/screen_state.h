// The console's own record of the screen, shared by the services, the key poll and the reports.
#pragma once

#include <array>
#include <cstdint>

#include "console/frame.h"

namespace console {

struct ScreenState {
    std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels{};
    std::array<TextCell, TextColumns * TextRows> cells{};
    Rect changed{};  // since the last frame handed to the presenter
    std::uint64_t version = 0;
    int row = 1;  // text position, from 1
    int column = 1;
    int textColor = 15;
};

// Read only: every change goes through the screen services, which keep account of them.
const ScreenState& screenState();

// The screen as a frame for the presenter; `takeFrame` also starts a new change record.
Frame currentFrame();
Frame takeFrame();

// Puts the whole screen state back to how it is before setScreenMode (tests run many games).
void resetScreen();

}  // namespace console
