// The terminal presenter: the screen drawn in terminal cells (or as an image where the terminal
// shows images), keys read from the terminal in raw mode.
#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

#include "console/headless/stdin_keys.h"
#include "console/palette.h"
#include "console/terminal/cell_encoder.h"
#include "console/terminal/frame_cells.h"
#include "console/terminal/image_output.h"
#include "console/terminal/key_decoder.h"
#include "console/terminal/size_message.h"
#include "console/terminal/terminal_presenter.h"
#include "console/terminal/terminal_probe.h"
#include "console/terminal/tty_mode.h"

namespace console {

namespace {

using namespace terminal;
using Clock = std::chrono::steady_clock;

// How long a lone Escape waits for the rest of a sequence, and the probe for its answers.
constexpr auto EscapeWait = std::chrono::milliseconds(50);
constexpr auto ProbeWait = std::chrono::milliseconds(150);

constexpr std::string_view EnterSequence =
    "\x1b[?1049h"  // alternate screen
    "\x1b[?25l"    // cursor hidden
    "\x1b[?7l";    // no autowrap

ColorMode colorModeFromEnvironment() {
    const char* announced = std::getenv("COLORTERM");
    std::string_view value = announced ? announced : "";
    return value == "truecolor" || value == "24bit" ? ColorMode::TrueColor : ColorMode::Ansi16;
}

// OSC 4 for the 16 ANSI slots, so that the 16-colour mode shows the VGA colours themselves.
std::string paletteSequence() {
    static constexpr char hex[] = "0123456789abcdef";
    std::string out;
    for (int vga = 0; vga < 16; ++vga) {
        Rgb rgb = VgaPalette[static_cast<std::size_t>(vga)];
        out += "\x1b]4;" + std::to_string(ansiColor(vga)) + ";rgb:";
        for (std::uint8_t part : {rgb.r, rgb.g, rgb.b}) {
            out += hex[part >> 4];
            out += hex[part & 15];
            out += '/';
        }
        out.back() = '\x1b';
        out += '\\';
    }
    return out;
}

struct TerminalState {
    int outputFd = 1;
    int terminalFd = -1;         // where keys and replies are read; -1 when there is none
    bool ownTerminalFd = false;  // opened /dev/tty here
    bool keysFromStdin = false;  // standard input is a key stream, the terminal only answers
    StdinKeys stdinKeys{0};
    KeyDecoder decoder;
    Clock::time_point escapeDeadline{};
    std::deque<std::string> earlyKeys;  // typed while the probe waited for answers
    Capabilities capabilities;
    ColorMode colorMode = ColorMode::Ansi16;
    CellEncoder encoder{ColorMode::Ansi16};
    ImageOutput image;
    bool imageMode = false;
    TerminalSize size;
    bool redrawAll = true;
    bool showingSizeMessage = false;
    std::uint64_t shownVersion = 0;
    bool shownOnce = false;
    bool restored = false;
};

class TerminalPresenter final : public Presenter {
  public:
    TerminalPresenter() { start(); }
    ~TerminalPresenter() override { restore(); }

    void pump(const Frame& frame, KeySink& keys, bool mayWait) override {
        if (!s_.earlyKeys.empty()) {
            mayWait = false;  // there are keys for the game already
        }
        while (!s_.earlyKeys.empty()) {
            keys.key(s_.earlyKeys.front());
            s_.earlyKeys.pop_front();
        }
        if (takeResize()) {
            s_.size = terminalSize(s_.outputFd);
            s_.redrawAll = true;
        }
        show(frame);
        readInput(keys, mayWait);
    }

    void restore() override {
        if (s_.restored) {
            return;
        }
        s_.restored = true;
        restoreTerminal();
        if (s_.ownTerminalFd) {
            close(s_.terminalFd);
            s_.terminalFd = -1;
        }
    }

    bool interactive() const override { return !s_.keysFromStdin && s_.terminalFd >= 0; }

  private:
    void start();
    void probe();
    void show(const Frame& frame);
    void readInput(KeySink& keys, bool mayWait);
    void handleEvents(const std::vector<InputEvent>& events, KeySink* keys);
    bool fits(Requirement need) const;

    TerminalState s_;
};

void TerminalPresenter::start() {
    s_.keysFromStdin = stdinIsKeyStream();
    if (!s_.keysFromStdin && isTerminal(0)) {
        s_.terminalFd = 0;
    } else {
        s_.terminalFd = open("/dev/tty", O_RDWR | O_NOCTTY | O_CLOEXEC);
        s_.ownTerminalFd = s_.terminalFd >= 0;
    }
    installHandlers(s_.outputFd);
    if (s_.terminalFd >= 0 && !enterRawMode(s_.terminalFd)) {
        if (s_.ownTerminalFd) {
            close(s_.terminalFd);
        }
        s_.terminalFd = -1;
        s_.ownTerminalFd = false;
    }
    s_.size = terminalSize(s_.outputFd);
    s_.colorMode = colorModeFromEnvironment();
    s_.encoder = CellEncoder(s_.colorMode);
    std::string undo = "\x1b[0m\x1b[?7h\x1b[?25h\x1b[?1049l";
    setRestoreBytes(undo);
    writeAll(s_.outputFd, EnterSequence);
    probe();

    std::string setup;
    if (s_.colorMode == ColorMode::Ansi16 && s_.capabilities.palette) {
        setup += paletteSequence();
        undo = "\x1b]104\x1b\\" + undo;
    }
    bool insideTmux = std::getenv("TMUX") != nullptr;
    if (s_.capabilities.kittyGraphics) {
        s_.image = ImageOutput(ImageOutput::Kitty, s_.capabilities, s_.size);
    } else if (s_.capabilities.sixel && !insideTmux) {
        s_.image = ImageOutput(ImageOutput::Sixel, s_.capabilities, s_.size);
    }
    undo = s_.image.undoSequence() + undo;
    if (s_.capabilities.synchronizedOutput) {
        undo = "\x1b[?2026l" + undo;
    }
    setRestoreBytes(undo);
    writeAll(s_.outputFd, setup);
}

// Sends the queries and reads answers until the device attributes come or the wait is over.
void TerminalPresenter::probe() {
    if (s_.terminalFd < 0) {
        return;
    }
    writeAll(s_.outputFd, probeQueries());
    Clock::time_point deadline = Clock::now() + ProbeWait;
    while (!s_.capabilities.answered) {
        auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
        if (left.count() <= 0) {
            break;
        }
        pollfd watch{s_.terminalFd, POLLIN, 0};
        if (::poll(&watch, 1, static_cast<int>(left.count()) + 1) <= 0) {
            continue;
        }
        char buffer[512];
        ssize_t count = ::read(s_.terminalFd, buffer, sizeof buffer);
        if (count <= 0) {
            break;
        }
        std::vector<InputEvent> events;
        s_.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(count)), events);
        handleEvents(events, nullptr);
    }
}

void TerminalPresenter::handleEvents(const std::vector<InputEvent>& events, KeySink* keys) {
    for (const InputEvent& event : events) {
        if (event.kind == InputEvent::Reply) {
            noteReply(event.text, s_.capabilities);
        } else if (s_.keysFromStdin) {
            // Keys come from standard input; what is typed at the terminal is dropped.
        } else if (keys) {
            keys->key(event.text);
        } else {
            s_.earlyKeys.push_back(event.text);
        }
    }
}

bool TerminalPresenter::fits(Requirement need) const {
    return s_.size.columns >= need.columns && s_.size.rows >= need.rows;
}

void TerminalPresenter::show(const Frame& frame) {
    // The image where the terminal shows images and it fits, else cells, else the message.
    s_.imageMode = s_.image.active() && fits(s_.image.sizeNeeded());
    if (!fits(Requirement{})) {
        if (s_.redrawAll || !s_.showingSizeMessage) {
            writeAll(s_.outputFd, sizeMessage(Requirement{}, s_.size.columns, s_.size.rows));
            s_.showingSizeMessage = true;
            s_.redrawAll = false;
        }
        return;
    }
    if (s_.showingSizeMessage) {
        s_.showingSizeMessage = false;
        s_.redrawAll = true;
    }
    if (!s_.redrawAll && s_.shownOnce && frame.version == s_.shownVersion) {
        return;
    }
    std::string out;
    if (s_.redrawAll) {
        out += s_.image.undoSequence() + "\x1b[0m\x1b[2J";
        s_.encoder.forget();
        s_.image.forget();
    }
    if (s_.imageMode) {
        out += s_.image.update(frame);
    } else {
        out += s_.encoder.update(frameToCells(frame));
    }
    if (s_.capabilities.synchronizedOutput && !out.empty()) {
        out = "\x1b[?2026h" + out + "\x1b[?2026l";
    }
    writeAll(s_.outputFd, out);
    s_.redrawAll = false;
    s_.shownVersion = frame.version;
    s_.shownOnce = true;
}

void TerminalPresenter::readInput(KeySink& keys, bool mayWait) {
    pollfd watch[3] = {{-1, POLLIN, 0}, {-1, POLLIN, 0}, {-1, POLLIN, 0}};
    watch[0].fd = s_.terminalFd;
    watch[1].fd = resizeFd();
    if (s_.keysFromStdin || s_.terminalFd < 0) {
        watch[2].fd = s_.stdinKeys.ended() ? -1 : 0;
    }
    int timeout = mayWait ? -1 : 0;
    if (s_.decoder.pending()) {
        auto left =
            std::chrono::duration_cast<std::chrono::milliseconds>(s_.escapeDeadline - Clock::now());
        timeout = mayWait ? static_cast<int>(std::max<long>(0, left.count() + 1)) : 0;
    }
    if (watch[0].fd < 0 && watch[2].fd < 0 && timeout < 0) {
        timeout = 1000;  // nothing to read at all: wake now and then for resizes only
    }
    int ready = ::poll(watch, 3, timeout);
    if (ready > 0 && watch[0].revents) {
        char buffer[4096];
        ssize_t count = ::read(s_.terminalFd, buffer, sizeof buffer);
        if (count > 0) {
            std::vector<InputEvent> events;
            s_.decoder.feed(std::string_view(buffer, static_cast<std::size_t>(count)), events);
            handleEvents(events, &keys);
            if (s_.decoder.pending()) {
                s_.escapeDeadline = Clock::now() + EscapeWait;
            }
        } else if (count == 0 || (errno != EINTR && errno != EAGAIN)) {
            keys.endOfInput();  // the terminal is gone
            return;
        }
    }
    if (ready > 0 && watch[2].revents) {
        s_.stdinKeys.read(keys, 0);
    }
    if (s_.decoder.pending() && Clock::now() >= s_.escapeDeadline) {
        std::vector<InputEvent> events;
        s_.decoder.expire(events);
        handleEvents(events, &keys);
    }
}

}  // namespace

std::unique_ptr<Presenter> makeTerminalPresenter() {
    if (!terminal::isTerminal(1)) {
        return nullptr;
    }
    return std::make_unique<TerminalPresenter>();
}

}  // namespace console
