// The page's own table of keys without a character must give the scan codes that the console
// and the game use.
#include <gtest/gtest.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "console/key_texts.h"
#include "console/scan_codes.h"

using namespace console;

namespace {

// The page's scanCodes entries, as written: ["ArrowUp", 0x48], ...
std::map<std::string, int> pageScanCodes() {
    std::ifstream file(QUORBEL_PAGE_HTML);
    std::stringstream text;
    text << file.rdbuf();
    std::string page = text.str();
    std::map<std::string, int> codes;
    std::size_t table = page.find("const scanCodes = new Map([");
    std::size_t end = page.find("]);", table);
    if (table == std::string::npos || end == std::string::npos) {
        return codes;
    }
    // Entries read by hand: std::regex draws false warnings from g++ 12 under the sanitizers.
    std::string entries = page.substr(table, end - table);
    for (std::size_t at = entries.find("[\""); at != std::string::npos;
         at = entries.find("[\"", at + 1)) {
        std::size_t nameEnd = entries.find('"', at + 2);
        std::size_t number = entries.find("0x", nameEnd);
        if (nameEnd == std::string::npos || number == std::string::npos) {
            break;
        }
        codes[entries.substr(at + 2, nameEnd - at - 2)] =
            std::stoi(entries.substr(number + 2, 2), nullptr, 16);
    }
    return codes;
}

TEST(PageKeys, ScanCodesAreTheConsoles) {
    std::map<std::string, int> expected = {
        {"ArrowUp", UpArrow[1]},       {"ArrowDown", DownArrow[1]}, {"ArrowLeft", LeftArrow[1]},
        {"ArrowRight", RightArrow[1]}, {"Home", ScanHome},          {"End", ScanEnd},
        {"PageUp", ScanPgUp},          {"PageDown", ScanPgDn},      {"Insert", ScanInsert},
        {"Delete", ScanDelete},
    };
    for (int f = 1; f <= 10; ++f) {
        // Appended, not "F" + ...: g++ 12 at -O2 takes that form for an overlapping copy.
        expected[std::string("F").append(std::to_string(f))] = ScanF1 + f - 1;
    }
    EXPECT_EQ(pageScanCodes(), expected);
}

}  // namespace
