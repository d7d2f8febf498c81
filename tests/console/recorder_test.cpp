// The console's recording: a recorder is told the inputs in the order the game takes them, a
// point once and not the keys it stood for, each clock read, and the screen after each input
// with exactly what changed.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/frame.h"
#include "console/recorder.h"
#include "console/run.h"
#include "console/script_tokens.h"
#include "game/screens.h"
#include "support/fresh_run.h"

using namespace console;

namespace {

struct Told final : Recorder {
    explicit Told(bool screens) : screens(screens) {}
    void key(std::string_view text) override { events.push_back(keyToken(text)); }
    void point(int x, int y) override { events.push_back(pointToken(x, y)); }
    void timeOfDay(long hundredths) override { events.push_back(clockToken(hundredths)); }
    bool wantsScreens() const override { return screens; }
    void screen(const Frame& frame) override {
        events.push_back("screen");
        // The changed rectangle holds every pixel that differs from the screen told before.
        for (int y = 0; y < ScreenHeight; ++y) {
            for (int x = 0; x < ScreenWidth; ++x) {
                std::uint8_t now = frame.pixel(x, y);
                std::uint8_t& was = last[static_cast<std::size_t>(y * ScreenWidth + x)];
                bool inside = x >= frame.changed.left && x < frame.changed.right &&
                              y >= frame.changed.top && y < frame.changed.bottom;
                if (now != was && !inside) {
                    ++missed;
                }
                was = now;
            }
        }
        changes.push_back(frame.changed);
    }
    bool screens;
    std::vector<std::string> events;
    std::vector<Rect> changes;
    std::vector<std::uint8_t> last = std::vector<std::uint8_t>(ScreenWidth * ScreenHeight);
    int missed = 0;
};

std::vector<ScriptStep> steps(std::initializer_list<const char*> tokens) {
    std::vector<ScriptStep> out;
    for (const char* token : tokens) {
        auto read = readScriptToken(token);
        out.push_back(read->kind == ScriptToken::Kind::Point
                          ? ScriptStep::click(static_cast<std::int16_t>(read->x),
                                              static_cast<std::int16_t>(read->y))
                          : ScriptStep(read->key()));
    }
    return out;
}

TEST(Recorder, IsToldTheInputsAsTheGameTakesThem) {
    for (bool screens : {false, true}) {
        Told told(screens);
        setRecorder(&told);
        // The menu line of 2 clicked: a random board, whose clock read comes after the point;
        // then a click on a cell, which stands for moves and a press; then keys.
        startFreshRun(steps({"click:170,200", "click:25,5", "Down", "x", "Enter"}),
                      ((12L * 60 + 34) * 60 + 56) * 100 + 78);
        runProgram(quorbelMain);
        setRecorder(nullptr);
        std::vector<std::string> inputs;
        for (const std::string& event : told.events) {
            if (event != "screen") {
                inputs.push_back(event);
            }
        }
        EXPECT_EQ(inputs, (std::vector<std::string>{"click:170,200", "clock:12:34:56.78",
                                                    "click:25,5", "Down", "x", "Enter"}));
        if (!screens) {
            EXPECT_EQ(inputs.size(), told.events.size());
            continue;
        }
        // A screen before the first input and after each one.
        EXPECT_EQ(told.events,
                  (std::vector<std::string>{"screen", "click:170,200", "clock:12:34:56.78",
                                            "screen", "click:25,5", "screen", "Down", "screen", "x",
                                            "screen", "Enter", "screen"}));
        EXPECT_EQ(told.missed, 0);
        EXPECT_TRUE(told.changes[4].empty()) << "x changes nothing in play";
        EXPECT_FALSE(told.changes[5].empty());
    }
}

}  // namespace
