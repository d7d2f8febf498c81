// The console's own record of the screen, shared by the services, the key poll and the reports.
#pragma once

#include <array>
#include <cstdint>

#include "console/frame.h"

namespace console {

struct ScreenState {
    std::array<std::uint8_t, ScreenWidth * ScreenHeight> pixels{};
    std::array<TextCell, TextColumns * TextRows> cells{};
    Rect painted{};             // where the services wrote since the last frame handed out
    std::uint64_t version = 0;  // of the frames handed out, counting those that changed
    std::uint64_t clears = 0;   // of the whole screen
    int row = 1;                // text position, from 1
    int column = 1;
    int textColor = 15;
};

// Read only: every change goes through the screen services, which keep account of them.
const ScreenState& screenState();

// The screen as it stands, for reports; its changed rectangle is where the services painted since
// the last frame handed out (at least what differs from it).
Frame currentFrame();
// The screen as a frame for the presenter: its changed rectangle holds exactly what differs from
// the frame handed out before, and its version grows only when something does.
Frame takeFrame();

// Puts the whole screen state back to how it is before setScreenMode (tests run many games).
void resetScreen();

}  // namespace console
