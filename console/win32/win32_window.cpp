#include "console/win32/win32_window.h"

#include <windowsx.h>

#include <algorithm>
#include <array>
#include <cstring>

#include "console/palette.h"
#include "console/picture_layout.h"
#include "console/win32/win32_keys.h"

namespace console {

namespace {

constexpr const wchar_t* ClassName = L"QuorbelWindow";
constexpr DWORD WindowStyle = WS_OVERLAPPEDWINDOW;

// The screen as an 8-bit top-down DIB in the VGA palette: the frame's colour indices as they are.
struct ScreenBitmap {
    BITMAPINFOHEADER header;
    // Must directly follow the header: paint() passes the struct as a BITMAPINFO, whose colour
    // table starts there.
    std::array<RGBQUAD, 16> colors;
};

ScreenBitmap screenBitmap() {
    ScreenBitmap bitmap{};
    bitmap.header.biSize = sizeof(BITMAPINFOHEADER);
    bitmap.header.biWidth = ScreenWidth;
    // The minus sign makes the first row the top one; a positive height would show the screen
    // upside down.
    bitmap.header.biHeight = -ScreenHeight;
    bitmap.header.biPlanes = 1;
    bitmap.header.biBitCount = 8;
    bitmap.header.biCompression = BI_RGB;
    // Zero would mean 256 colours at this depth, and GDI would read past the 16 entries held here.
    bitmap.header.biClrUsed = 16;
    for (std::size_t i = 0; i < bitmap.colors.size(); ++i) {
        bitmap.colors[i] = {VgaPalette[i].b, VgaPalette[i].g, VgaPalette[i].r, 0};
    }
    return bitmap;
}

// The per-monitor forms of Windows 10 (1607 and later), looked up so that older ones still run.
using AdjustForDpi = BOOL(WINAPI*)(LPRECT, DWORD, BOOL, DWORD, UINT);
using DpiOfWindow = UINT(WINAPI*)(HWND);

// Null when the running user32.dll does not export `name`, so callers test the result before
// calling it.
template <typename Function>
Function user32Function(const char* name) {
    return reinterpret_cast<Function>(
        reinterpret_cast<void*>(GetProcAddress(GetModuleHandleW(L"user32.dll"), name)));
}

// The window's size for a client area of `width` × `height`.
SIZE windowSizeFor(HWND window, int width, int height) {
    RECT rect{0, 0, width, height};
    static const auto adjust = user32Function<AdjustForDpi>("AdjustWindowRectExForDpi");
    static const auto dpiOf = user32Function<DpiOfWindow>("GetDpiForWindow");
    if (window && adjust && dpiOf) {
        adjust(&rect, WindowStyle, FALSE, 0, dpiOf(window));
    } else {
        AdjustWindowRectEx(&rect, WindowStyle, FALSE, 0);
    }
    // The rectangle grows outwards from the origin: with 8-pixel borders and a 31-pixel top, a 640
    // × 400 area becomes (-8, -31) to (648, 408), which is 656 × 439.
    return {rect.right - rect.left, rect.bottom - rect.top};
}

HICON programIcon(int metricX, int metricY) {
    return static_cast<HICON>(LoadImageW(GetModuleHandleW(nullptr), MAKEINTRESOURCEW(1), IMAGE_ICON,
                                         GetSystemMetrics(metricX), GetSystemMetrics(metricY),
                                         LR_DEFAULTCOLOR));
}

bool registerClass(WNDPROC procedure) {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    // The picture's place and scale depend on the client size, so any resize has to repaint the
    // whole area, not just the uncovered strip.
    windowClass.style = CS_HREDRAW | CS_VREDRAW;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = GetModuleHandleW(nullptr);
    windowClass.hCursor = LoadCursorW(nullptr, MAKEINTRESOURCEW(32512));  // IDC_ARROW
    windowClass.hIcon = programIcon(SM_CXICON, SM_CYICON);
    windowClass.hIconSm = programIcon(SM_CXSMICON, SM_CYSMICON);
    windowClass.lpszClassName = ClassName;
    // A class still registered from an earlier window in this process serves as well.
    return RegisterClassExW(&windowClass) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

// Opens on the monitor where the pointer is, centred in its work area, at the largest whole
// scale whose window fits there.
Win32Window::Win32Window() {
    if (!registerClass(procedure)) {
        return;
    }
    POINT pointer{};
    GetCursorPos(&pointer);
    MONITORINFO monitor{};
    monitor.cbSize = sizeof monitor;
    GetMonitorInfoW(MonitorFromPoint(pointer, MONITOR_DEFAULTTOPRIMARY), &monitor);
    const RECT& work = monitor.rcWork;
    // An empty client area leaves just the pixels the frame adds.
    SIZE frame = windowSizeFor(nullptr, 0, 0);
    int scale =
        openingScale({work.right - work.left, work.bottom - work.top}, {frame.cx, frame.cy});
    SIZE size = windowSizeFor(nullptr, ScreenWidth * scale, ScreenHeight * scale);
    // A 1296-pixel window in a 1920-pixel work area leaves 624, so it starts 312 in. The max keeps
    // a window larger than the work area from starting above or left of it, where its title bar
    // would be out of reach.
    int left = work.left + std::max(0L, (work.right - work.left - size.cx) / 2);
    int top = work.top + std::max(0L, (work.bottom - work.top - size.cy) / 2);
    // `this` reaches procedure() as lpCreateParams. The assignment also clears the handle
    // procedure() stored if creation fails after WM_NCCREATE.
    window_ = CreateWindowExW(0, ClassName, L"Quorbel", WindowStyle, left, top, size.cx, size.cy,
                              nullptr, nullptr, GetModuleHandleW(nullptr), this);
    if (!window_) {
        return;
    }
    // A monitor of another DPI than the system's has another frame: the client area is made
    // right for this window's own.
    SIZE own = windowSizeFor(window_, ScreenWidth * scale, ScreenHeight * scale);
    if (own.cx != size.cx || own.cy != size.cy) {
        SetWindowPos(window_, nullptr, 0, 0, own.cx, own.cy,
                     SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    }
    ShowWindow(window_,
               SW_SHOWDEFAULT);  // as the shortcut that started it asks: normal, or minimised
}

Win32Window::~Win32Window() {
    destroy();
}

// Can be called repeatedly. The handle is cleared after DestroyWindow, so the messages sent during
// destruction still reach handle().
void Win32Window::destroy() {
    if (window_) {
        DestroyWindow(window_);
        window_ = nullptr;
    }
}

void Win32Window::show(const Frame& frame) {
    // version_ starts at 0, so shown_ is needed to let a first frame with version 0 through.
    if (!window_ || (shown_ && frame.version == version_) || frame.pixels.empty()) {
        return;
    }
    // Copied because later WM_PAINTs, after a resize for instance, come without the caller's
    // frame.
    pixels_.assign(frame.pixels.begin(), frame.pixels.end());
    version_ = frame.version;
    shown_ = true;
    InvalidateRect(window_, nullptr, FALSE);
    // Sends WM_PAINT straight to the procedure, so painting does not wait for the next
    // takeMessages().
    UpdateWindow(window_);
}

// The result is also true when only a close request came. Clearing keys_ at the end keeps later
// messages from reaching a sink that may be gone.
bool Win32Window::takeMessages(KeySink& keys) {
    keys_ = &keys;
    delivered_ = false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
        // Queues a WM_CHAR for a key that types a character, whatever WM_KEYDOWN returns; a key
        // accepted by both keyDown() and characterKey() would be delivered twice.
        TranslateMessage(&message);
        DispatchMessageW(&message);
    }
    keys_ = nullptr;
    return delivered_;
}

LRESULT CALLBACK Win32Window::procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    // Stores the object with the window, and the handle in the object before CreateWindowExW
    // returns, so handle() can use window_ during creation. Messages before this one find no
    // object and get default handling.
    if (message == WM_NCCREATE) {
        auto* create = reinterpret_cast<CREATESTRUCTW*>(lParam);
        SetWindowLongPtrW(window, GWLP_USERDATA,
                          reinterpret_cast<LONG_PTR>(create->lpCreateParams));
        static_cast<Win32Window*>(create->lpCreateParams)->window_ = window;
    }
    auto* self = reinterpret_cast<Win32Window*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (!self || self->window_ != window) {
        return DefWindowProcW(window, message, wParam, lParam);
    }
    return self->handle(message, wParam, lParam);
}

LRESULT Win32Window::handle(UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_CLOSE:
            // The run ends from the pump, not from inside a window procedure.
            closeAsked_ = delivered_ = true;
            return 0;
        case WM_PAINT:
            paint();
            return 0;
        case WM_ERASEBKGND:
            return 1;  // the painting covers every pixel
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN:
            if (keyDown(wParam)) {
                return 0;
            }
            break;  // Alt+F4, Alt+Space and the rest of the system's own
        case WM_CHAR:
            if (auto key = characterKey(static_cast<unsigned>(wParam)); key && keys_) {
                keys_->key(*key);
                delivered_ = true;
            }
            return 0;
        case WM_SYSCHAR:
            if (wParam == ' ') {
                break;  // the window menu
            }
            return 0;           // Alt with a character is nothing, and no beep
        case WM_LBUTTONDOWN: {  // also a tap, which Windows turns into the left button
            RECT client{};
            GetClientRect(window_, &client);
            // Per-monitor DPI aware: the client area counts the pixels drawn.
            PixelSize area{client.right, client.bottom};
            auto point = screenPointAt(GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), area, area);
            if (point && keys_) {
                keys_->point(point->x, point->y);
                delivered_ = true;
            }
            return 0;
        }
        case WM_WINDOWPOSCHANGED:
            if (fullscreen_) {
                holdFullscreen();
            }
            break;  // DefWindowProc sends WM_SIZE and WM_MOVE
        case RepairFullscreen:
            repairFullscreen();
            return 0;
        case WM_GETMINMAXINFO: {
            SIZE least = windowSizeFor(window_, ScreenWidth, ScreenHeight);
            auto* limits = reinterpret_cast<MINMAXINFO*>(lParam);
            limits->ptMinTrackSize = {least.cx, least.cy};
            return 0;
        }
        case WM_DPICHANGED: {
            if (!fullscreen_) {
                const RECT* suggested = reinterpret_cast<const RECT*>(lParam);
                SetWindowPos(window_, nullptr, suggested->left, suggested->top,
                             suggested->right - suggested->left, suggested->bottom - suggested->top,
                             SWP_NOZORDER | SWP_NOACTIVATE);
            }
            return 0;
        }
        default:
            break;
    }
    return DefWindowProcW(window_, message, wParam, lParam);
}

bool Win32Window::keyDown(WPARAM virtualKey) {
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    bool alt = GetKeyState(VK_MENU) < 0;
    KeyMeaning key = console::keyDown(static_cast<unsigned>(virtualKey), ctrl, alt);
    if (key.action == KeyAction::ToggleFullscreen) {
        toggleFullscreen();
        return true;
    }
    if (key.action == KeyAction::GameKey) {
        if (keys_) {
            keys_->key(key.text);
            delivered_ = true;
        }
        return true;
    }
    return false;
}

void Win32Window::paint() {
    PAINTSTRUCT paintStruct;
    // BeginPaint also validates the area; without it WM_PAINT would keep coming and the loop in
    // takeMessages() would not end.
    HDC dc = BeginPaint(window_, &paintStruct);
    RECT client{};
    GetClientRect(window_, &client);
    Rect picture = pixels_.empty() ? Rect{} : pictureRect(client.right, client.bottom);
    // The bars around the picture, black.
    HBRUSH black = static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH));
    // The bars do not overlap. For a 1000 × 700 client and a picture from (180, 150) to (820,
    // 550), they are two of 1000 × 150 above and below, and two of 180 × 400 beside it.
    RECT bars[4] = {{0, 0, client.right, picture.top},
                    {0, picture.bottom, client.right, client.bottom},
                    {0, picture.top, picture.left, picture.bottom},
                    {picture.right, picture.top, client.right, picture.bottom}};
    if (picture.empty()) {
        FillRect(dc, &client, black);
    } else {
        for (const RECT& bar : bars) {
            if (bar.right > bar.left && bar.bottom > bar.top) {
                FillRect(dc, &bar, black);
            }
        }
        static const ScreenBitmap bitmap = screenBitmap();
        SetStretchBltMode(dc, COLORONCOLOR);  // nearest neighbour: sharp pixels
        // GDI expects each row padded to 4 bytes and reads ScreenWidth × ScreenHeight pixels, so
        // the width must be a multiple of 4 and pixels_ must hold a full screen.
        StretchDIBits(dc, picture.left, picture.top, picture.right - picture.left,
                      picture.bottom - picture.top, 0, 0, ScreenWidth, ScreenHeight, pixels_.data(),
                      reinterpret_cast<const BITMAPINFO*>(&bitmap), DIB_RGB_COLORS, SRCCOPY);
    }
    EndPaint(window_, &paintStruct);
}

// Wine applies what the window manager answers to a request made before the window went
// fullscreen (under openbox, with the pointer on the window's top edge, the framed window's size
// came after the borderless one's), and the window then stayed framed-size in the corner. It is
// put back over the monitor, from the next pump, a few times at most: a window manager that will
// not have it there is not fought for ever. A window minimised, maximised or moved to another
// monitor (Win+Shift+arrow) was moved by the person, and is left where it went.
bool Win32Window::fullscreenLost() const {
    RECT now{};
    GetWindowRect(window_, &now);
    return fullscreen_ && !EqualRect(&now, &fullscreenArea_) && !IsIconic(window_) &&
           !IsZoomed(window_) &&
           MonitorFromWindow(window_, MONITOR_DEFAULTTONULL) == fullscreenMonitor_;
}

void Win32Window::holdFullscreen() {
    if (fullscreenLost() && fullscreenRepairs_ < MaxFullscreenRepairs) {
        ++fullscreenRepairs_;
        PostMessageW(window_, RepairFullscreen, 0, 0);
    }
}

void Win32Window::repairFullscreen() {
    if (fullscreenLost()) {
        const RECT& area = fullscreenArea_;
        SetWindowPos(window_, HWND_TOP, area.left, area.top, area.right - area.left,
                     area.bottom - area.top, SWP_NOOWNERZORDER);
    }
}

// Borderless over the whole of the window's monitor, and back to the place it had.
void Win32Window::toggleFullscreen() {
    LONG_PTR style = GetWindowLongPtrW(window_, GWL_STYLE);
    if (!fullscreen_) {
        MONITORINFO monitor{};
        monitor.cbSize = sizeof monitor;
        placement_.length = sizeof placement_;
        fullscreenMonitor_ = MonitorFromWindow(window_, MONITOR_DEFAULTTOPRIMARY);
        if (!GetWindowPlacement(window_, &placement_) ||
            !GetMonitorInfoW(fullscreenMonitor_, &monitor)) {
            return;
        }
        // Onto the monitor's rectangle first, then without the frame: with the style changed
        // first, Wine under openbox often left the window at its size in the corner while the
        // pointer rested near its top.
        fullscreenArea_ = monitor.rcMonitor;
        fullscreenRepairs_ = 0;
        const RECT& area = fullscreenArea_;
        int width = area.right - area.left;
        int height = area.bottom - area.top;
        SetWindowPos(window_, HWND_TOP, area.left, area.top, width, height, SWP_NOOWNERZORDER);
        SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WindowStyle) | WS_POPUP);
        SetWindowPos(window_, HWND_TOP, area.left, area.top, width, height,
                     SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
        fullscreen_ = true;
    } else {
        fullscreen_ = false;
        SetWindowLongPtrW(window_, GWL_STYLE, (style & ~WS_POPUP) | WindowStyle);
        SetWindowPlacement(window_, &placement_);
        SetWindowPos(window_, nullptr, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOZORDER | SWP_NOOWNERZORDER | SWP_FRAMECHANGED);
    }
    InvalidateRect(window_, nullptr, FALSE);
}

}  // namespace console
