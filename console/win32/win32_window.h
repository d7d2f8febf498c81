// The window itself: opening, painting, fullscreen and its messages, turned into keys, points
// and a request to close.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

#include "console/presenter.h"

namespace console {

class Win32Window {
  public:
    // Opens and shows the window; `opened()` tells whether it did.
    Win32Window();
    ~Win32Window();
    Win32Window(const Win32Window&) = delete;
    Win32Window& operator=(const Win32Window&) = delete;

    bool opened() const { return window_ != nullptr; }

    // Shows `frame` if it is not the one on display.
    void show(const Frame& frame);

    // Dispatches every message waiting, handing keys and points to `keys`; returns whether
    // any came. `closeAsked()` turns true once the window was closed.
    bool takeMessages(KeySink& keys);
    bool closeAsked() const { return closeAsked_; }

    void destroy();

  private:
    static LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
    LRESULT handle(UINT message, WPARAM wParam, LPARAM lParam);
    bool keyDown(WPARAM virtualKey);
    void paint();
    void toggleFullscreen();
    bool fullscreenLost() const;
    void holdFullscreen();
    void repairFullscreen();

    static constexpr UINT RepairFullscreen = WM_APP;
    static constexpr int MaxFullscreenRepairs = 4;

    HWND window_ = nullptr;
    KeySink* keys_ = nullptr;  // while messages are taken
    bool delivered_ = false;
    bool closeAsked_ = false;
    bool fullscreen_ = false;
    WINDOWPLACEMENT placement_{};           // before fullscreen
    HMONITOR fullscreenMonitor_ = nullptr;  // the monitor it went fullscreen on
    RECT fullscreenArea_{};                 // that monitor's rectangle
    int fullscreenRepairs_ = 0;             // since it went fullscreen
    std::vector<std::uint8_t> pixels_;      // the frame on display
    std::uint64_t version_ = 0;
    bool shown_ = false;
};

}  // namespace console
