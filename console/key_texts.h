// The key texts that the game tests, named once for the screens, the tools and the tests.
#pragma once

#include <string_view>

#include "console/scan_codes.h"

namespace console {

inline constexpr std::string_view UpArrow{"\0\x48", 2};
inline constexpr std::string_view DownArrow{"\0\x50", 2};
inline constexpr std::string_view LeftArrow{"\0\x4B", 2};
inline constexpr std::string_view RightArrow{"\0\x4D", 2};
inline constexpr std::string_view EnterKey{"\r", 1};
inline constexpr std::string_view EscapeKey{"\x1b", 1};

static_assert(UpArrow[1] == ScanUp && DownArrow[1] == ScanDown && LeftArrow[1] == ScanLeft &&
              RightArrow[1] == ScanRight);

}  // namespace console
