#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "world/generation.h"
#include "world/land_grid.h"
#include "world/state_dump.h"
#include "world_fixture.h"

namespace fs = std::filesystem;

namespace {

// Whole generated landscapes, compared line by line with the dumps recorded
// beside this file: any change in the order or the arithmetic of the draws
// shows up here as the first line that differs. Run with
// VANTOR_REBASELINE=1 to record them anew.
fs::path DumpFile(int32_t number) {
    return fs::path(__FILE__).parent_path() / "golden" /
           ("landscape_" + std::to_string(number) + ".txt");
}

std::string ReadAll(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// The first differing line, for a readable failure.
std::string FirstDifference(const std::string& a, const std::string& b) {
    std::istringstream sa(a), sb(b);
    std::string la, lb;
    for (int line = 1;; ++line) {
        bool ga = static_cast<bool>(std::getline(sa, la)),
             gb = static_cast<bool>(std::getline(sb, lb));
        if (!ga && !gb)
            return "";
        if (la != lb || ga != gb) {
            return "line " + std::to_string(line) + ":\n  recorded: " + lb + "\n  now:      " + la;
        }
    }
}

class Dump : public WorldTest {};

TEST_F(Dump, GeneratedLandscapesMatchTheirRecords) {
    bool rebaseline = std::getenv("VANTOR_REBASELINE") != nullptr;
    SetDifficulty(2);
    // Numbers chosen to cover both ways of shaping, one to eight enemies and
    // the three colour schemes.
    for (int32_t number : {0, 3, 20, 777, 4242, 1500, 2001, 31337}) {
        SCOPED_TRACE(number);
        GenerateLandscape(number, true);
        std::string now = DumpLandscapeState();
        if (rebaseline) {
            std::ofstream(DumpFile(number)) << now;
            continue;
        }
        std::string recorded = ReadAll(DumpFile(number));
        ASSERT_FALSE(recorded.empty()) << "no record " << DumpFile(number);
        EXPECT_EQ(now, recorded) << FirstDifference(now, recorded);
    }
}

} // namespace
