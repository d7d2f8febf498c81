// The Windows window: the screen through GDI at a whole scale, keys from the window (and from
// standard input when that is a pipe or a file).
#include "console/win32/win32_presenter.h"

#include <optional>

#include "console/counting_sink.h"
#include "console/run.h"
#include "console/stdin_feed.h"
#include "console/stdin_keys.h"
#include "console/win32/win32_window.h"

namespace console {

namespace {

bool collected(DWORD which) {
    DWORD type = GetFileType(GetStdHandle(which));
    return type == FILE_TYPE_DISK || type == FILE_TYPE_PIPE;
}

// As in the Linux window: a person reads a fatal error's report unless the keys come from a
// stream, or every word the program writes is collected.
bool personAtWindow() {
    if (stdinIsKeyStream()) {
        return false;
    }
    return GetFileType(GetStdHandle(STD_INPUT_HANDLE)) == FILE_TYPE_CHAR ||
           (!collected(STD_OUTPUT_HANDLE) && !collected(STD_ERROR_HANDLE));
}

class Win32Presenter final : public Presenter {
  public:
    Win32Presenter() : person_(personAtWindow()) {
        // Only with a window: the reading thread would take the bytes from a headless run.
        if (window_.opened() && stdinIsKeyStream()) {
            HANDLE ready = stdinReady_;
            input_.emplace([ready] { SetEvent(ready); });
        }
    }
    ~Win32Presenter() override {
        restore();
        CloseHandle(stdinReady_);
    }

    bool opened() const { return window_.opened(); }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        if (!window_.opened()) {
            return;
        }
        CountingSink sink(keys);
        window_.show(frame);
        takeInput(sink);
        if (mayWait && sink.count() == 0) {
            window_.show(frame);
            // The game polls without pause; this is where the process sleeps instead, until a
            // message or standard input arrives.
            MsgWaitForMultipleObjectsEx(input_ ? 1 : 0, &stdinReady_, INFINITE, QS_ALLINPUT,
                                        MWMO_INPUTAVAILABLE);
            takeInput(sink);
        }
    }

    void restore() override {
        input_.reset();
        window_.destroy();
    }

    bool interactive() const override { return person_; }

  private:
    void takeInput(KeySink& keys) {
        window_.takeMessages(keys);
        if (window_.closeAsked()) {
            endProgram();
        }
        if (input_) {
            ResetEvent(stdinReady_);  // before the bytes are taken: none comes between unseen
            input_->deliver(keys);
        }
    }

    Win32Window window_;
    HANDLE stdinReady_ = CreateEventW(nullptr, TRUE, FALSE, nullptr);  // manual reset
    std::optional<StdinFeed> input_;
    bool person_ = false;
};

}  // namespace

std::unique_ptr<Presenter> makeWin32Presenter() {
    auto presenter = std::make_unique<Win32Presenter>();
    if (!presenter->opened()) {
        return nullptr;
    }
    return presenter;
}

}  // namespace console
