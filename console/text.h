// Texts are byte strings: equal only with equal length and bytes.
#pragma once

#include <string>

namespace console {

using Text = std::string;

// The one-character text of a code 0..255.
Text charText(int code);

// A copy in which a to z become A to Z; every other byte stays.
Text toUpper(const Text& text);

}  // namespace console
