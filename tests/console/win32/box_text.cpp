// box_text: prints the text that the open message box titled Quorbel shows (its static
// control's), as a screen reader would read it. Exit status 1 when there is no such box.
#include <fcntl.h>
#include <io.h>
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The longest text among the box's static controls: the message (the icon's has none).
BOOL CALLBACK longestStatic(HWND child, LPARAM found) {
    wchar_t name[16];
    if (GetClassNameW(child, name, 16) && lstrcmpiW(name, L"Static") == 0) {
        std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(child)) + 1, L'\0');
        text.resize(static_cast<std::size_t>(
            GetWindowTextW(child, text.data(), static_cast<int>(text.size()))));
        auto* longest = reinterpret_cast<std::wstring*>(found);
        if (text.size() > longest->size()) {
            *longest = text;
        }
    }
    return TRUE;
}

}  // namespace

int main() {
    HWND box = FindWindowW(L"#32770", L"Quorbel");
    if (!box) {
        std::fprintf(stderr, "box_text: no message box titled Quorbel\n");
        return 1;
    }
    std::wstring text;
    EnumChildWindows(box, longestStatic, reinterpret_cast<LPARAM>(&text));
    int size = WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), nullptr,
                                   0, nullptr, nullptr);
    std::string utf8(static_cast<std::size_t>(size), '\0');
    WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), utf8.data(), size,
                        nullptr, nullptr);
    _setmode(_fileno(stdout), _O_BINARY);  // the box's own line ends
    std::fwrite(utf8.data(), 1, utf8.size(), stdout);
    return 0;
}
