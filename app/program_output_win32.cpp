// A GUI program has no console of its own: it writes where its standard handles lead (a pipe,
// a file, a console it inherited), else to the console of the program that started it, else
// into a message box, in lines made for the box.
#include <windows.h>

#include <cstdio>
#include <string>

#include "app/message_box_text.h"
#include "app/program_output.h"

namespace {

bool usable(DWORD which) {
    HANDLE handle = GetStdHandle(which);
    return handle != nullptr && handle != INVALID_HANDLE_VALUE &&
           GetFileType(handle) != FILE_TYPE_UNKNOWN;
}

// Standard output or error as a C stream, or null when there is nowhere to write.
std::FILE* streamFor(DWORD which) {
    std::FILE* stream = which == STD_OUTPUT_HANDLE ? stdout : stderr;
    if (usable(which)) {
        return stream;
    }
    // cmd.exe does not wait for a GUI program, so its prompt may come before the text.
    if (AttachConsole(ATTACH_PARENT_PROCESS) || GetLastError() == ERROR_ACCESS_DENIED) {
        if (std::freopen("CONOUT$", "w", stream)) {
            return stream;
        }
    }
    return nullptr;
}

void print(std::string_view text, DWORD which, UINT boxStyle) {
    if (std::FILE* stream = streamFor(which)) {
        std::fwrite(text.data(), 1, text.size(), stream);
        std::fflush(stream);
        return;
    }
    MessageBoxA(nullptr, messageBoxText(text).c_str(), "Quorbel", boxStyle);
}

}  // namespace

void printOutput(std::string_view text) {
    print(text, STD_OUTPUT_HANDLE, MB_OK | MB_ICONINFORMATION);
}

void printError(std::string_view text) {
    print(text, STD_ERROR_HANDLE, MB_OK | MB_ICONERROR);
}
