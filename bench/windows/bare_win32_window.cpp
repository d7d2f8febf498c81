// The floor for quorbel.exe's start under Wine: a bare Win32 window with the client area given
// (quorbel.exe's at that screen), centred, that paints one colour and waits to be closed.
//
//   bare_win32_window.exe WIDTH HEIGHT
#include <windows.h>

#include <cstdlib>

namespace {

// Each message is either answered here in full or handed to DefWindowProcW, which on WM_CLOSE
// destroys the window and so leads to WM_DESTROY.
LRESULT CALLBACK procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
        case WM_PAINT: {
            PAINTSTRUCT paint;
            // BeginPaint also validates the update region; without it Windows would keep sending
            // WM_PAINT.
            HDC dc = BeginPaint(window, &paint);
            HBRUSH blue = CreateSolidBrush(RGB(0, 0, 170));
            FillRect(dc, &paint.rcPaint, blue);
            // A brush is made for each paint, so it must be deleted each time or GDI handles would
            // pile up.
            DeleteObject(blue);
            EndPaint(window, &paint);
            return 0;
        }
        case WM_ERASEBKGND:
            return 1;  // the painting covers every pixel
        case WM_DESTROY:
            // Puts WM_QUIT in the queue, for which GetMessageW returns 0 and the loop in WinMain
            // ends.
            PostQuitMessage(0);
            return 0;
        default:
            return DefWindowProcW(window, message, wParam, lParam);
    }
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int show) {
    // Both sizes must be given: with one argument alone, width and height both take their
    // defaults.
    int width = __argc > 2 ? std::atoi(__argv[1]) : 640;
    int height = __argc > 2 ? std::atoi(__argv[2]) : 480;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof windowClass;
    windowClass.lpfnWndProc = procedure;
    windowClass.hInstance = instance;
    windowClass.lpszClassName = L"BareWindow";
    if (!RegisterClassExW(&windowClass)) {
        return 1;
    }
    RECT rect{0, 0, width, height};
    // Grows the rectangle outwards by the frame and caption, so left and top turn negative and the
    // outer size has to come from differences.
    AdjustWindowRectEx(&rect, WS_OVERLAPPEDWINDOW, FALSE, 0);
    int outerWidth = rect.right - rect.left;
    int outerHeight = rect.bottom - rect.top;
    RECT work{};
    SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
    // Half the spare room goes on each side: in a work area 1920 wide from 0, an outer width of
    // 656 puts the left edge at 632.
    HWND window = CreateWindowExW(0, L"BareWindow", L"bare", WS_OVERLAPPEDWINDOW,
                                  work.left + (work.right - work.left - outerWidth) / 2,
                                  work.top + (work.bottom - work.top - outerHeight) / 2, outerWidth,
                                  outerHeight, nullptr, nullptr, instance, nullptr);
    if (!window) {
        return 1;
    }
    ShowWindow(window, show);
    UpdateWindow(window);
    MSG message;
    // The comparison with 0 also ends the loop on -1, GetMessageW's error result.
    while (GetMessageW(&message, nullptr, 0, 0) > 0) {
        DispatchMessageW(&message);
    }
    return 0;
}
