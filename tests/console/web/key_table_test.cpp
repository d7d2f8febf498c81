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
    // Read by hand: std::regex trips g++ 12's -Wmaybe-uninitialized in the sanitizer build.
    std::istringstream entries(page.substr(table, end - table));
    std::string skipped, name;
    int code = 0;
    while (std::getline(entries, skipped, '[') && std::getline(entries, skipped, '"') &&
           std::getline(entries, name, '"')) {
        char comma = 0;
        if (entries >> comma >> std::hex >> code >> std::dec && comma == ',' &&
            entries.peek() == ']') {
            codes[name] = code;
        }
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
        // Appended rather than "F" + ...: g++ 12 at -O3 warns falsely (-Wrestrict) on that form.
        std::string name = "F";
        name += std::to_string(f);
        expected[name] = ScanF1 + f - 1;
    }
    EXPECT_EQ(pageScanCodes(), expected);
}

}  // namespace
