/*
 * Runs displayMayExist against made-up surroundings: a lookup function that reads a map in place
 * of the process environment, and a throwaway folder in place of the real DRI one. The answers
 * therefore do not depend on the machine that runs the tests. Table rows pair one hint, or a near
 * miss, with the expected answer.
 */
#include "console/window/window_display.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <string>

namespace console {
namespace {

// A folder of its own for the test, removed with everything in it.
class Folder {
  public:
    Folder() {
        char name[] = "/tmp/quorbel-display-XXXXXX";
        // mkdtemp fills in the X's inside the array itself, so the name must be writable and is
        // read back after the call.
        path_ = ::mkdtemp(name) ? name : "";
    }
    ~Folder() {
        // The error_code overload reports a failed removal without throwing, which a destructor
        // must not do.
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    const std::string& path() const { return path_; }
    void add(const std::string& name) const { std::ofstream(path_ + "/" + name).put('\n'); }

  private:
    std::string path_;
};

struct DisplayCase {
    const char* what;
    std::map<std::string, std::string> environment;
    const char* driFile;      // made in the DRI folder; null for none
    const char* runtimeFile;  // made in XDG_RUNTIME_DIR (set when not null)
    bool mayExist;
};

TEST(WindowDisplay, SdlIsTriedWheneverOneOfItsDriversCouldFindADisplay) {
    const DisplayCase cases[] = {
        {"nothing at all", {}, nullptr, nullptr, false},
        {"X display", {{"DISPLAY", ":0"}}, nullptr, nullptr, true},
        {"X display named empty", {{"DISPLAY", ""}}, nullptr, nullptr, true},
        {"Wayland display", {{"WAYLAND_DISPLAY", "wayland-1"}}, nullptr, nullptr, true},
        {"Wayland socket handed over", {{"WAYLAND_SOCKET", "5"}}, nullptr, nullptr, true},
        {"Wayland's default socket", {}, nullptr, "wayland-0", true},
        {"runtime folder without a socket", {}, nullptr, "pulse", false},
        {"a driver asked for", {{"SDL_VIDEODRIVER", "offscreen"}}, nullptr, nullptr, true},
        {"a DRM card", {}, "card0", nullptr, true},
        {"only a render node", {}, "renderD128", nullptr, false},
        {"a file named card alone", {}, "card", nullptr, false},
        {"unrelated variables",
         {{"TERM", "xterm"}, {"COLORTERM", "truecolor"}},
         nullptr,
         nullptr,
         false},
    };
    for (const DisplayCase& c : cases) {
        Folder dri;
        Folder runtime;
        std::map<std::string, std::string> environment = c.environment;
        if (c.driFile) {
            dri.add(c.driFile);
        }
        if (c.runtimeFile) {
            runtime.add(c.runtimeFile);
            environment["XDG_RUNTIME_DIR"] = runtime.path();
        }
        // Null stands for an unset variable and "" for one set to nothing; the row with an empty
        // DISPLAY relies on the difference. The pointer refers into the map, which must stay
        // unchanged during the call.
        auto lookup = [&environment](const char* name) -> const char* {
            auto found = environment.find(name);
            return found == environment.end() ? nullptr : found->second.c_str();
        };
        EXPECT_EQ(displayMayExist(lookup, dri.path()), c.mayExist) << c.what;
    }
}

TEST(WindowDisplay, NoDriFolderIsNoCard) {
    auto none = [](const char*) -> const char* { return nullptr; };
    EXPECT_FALSE(displayMayExist(none, "/nonexistent/dri/"));
}

}  // namespace
}  // namespace console
