// Where the game finds its data and keeps its settings: started in its data
// folder as always, or installed and started from anywhere.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "platform/data_location.h"

namespace fs = std::filesystem;

namespace {
// Builds a new folder tree for each test and removes it afterwards. Only the folders given a
// Texture.Def are to count as data folders; "empty" and "prefix/bin" exist without one, so a
// search that accepted any existing folder would fail.
struct DataLocationTest : ::testing::Test {
    fs::path Root;
    void SetUp() override {
        // mkdtemp overwrites the X characters in place, so the path has to be a string of its own
        // that can be changed, and Root is taken from it only after the call has succeeded.
        std::string t = (fs::temp_directory_path() / "vantor-where-XXXXXX").string();
        ASSERT_NE(mkdtemp(t.data()), nullptr);
        Root = t;
        for (const char* d :
             {"here", "given", "variable", "prefix/bin", "prefix/share/vantor", "empty"})
            fs::create_directories(Root / d);
        for (const char* d : {"here", "given", "variable", "prefix/share/vantor"})
            std::ofstream(Root / d / "Texture.Def") << "#IMAGES\n";
    }
    void TearDown() override { fs::remove_all(Root); }
    // Works on the text of the path alone, so it also serves for folders that were never made,
    // such as "config" and "nowhere".
    std::string P(const char* d) const { return (Root / d).lexically_normal().string(); }
};
} // namespace

// The rows pin the order of the search: the option, the current folder, the variable, then the
// install beside the program. Settings stay beside the data only if the data folder is also the
// current one, even when --data named it.
TEST_F(DataLocationTest, EachPlaceInItsTurn) {
    struct Case {
        const char* name;
        const char* current;
        const char* option;
        const char* variable;
        const char* data;    // expected, under Root
        bool settingsBeside; // in the data folder rather than the config folder
    } cases[] = {
        {"the data folder itself", "here", "", "", "here", true},
        {"--data wins over the current folder", "here", "given", "variable", "given", false},
        {"--data naming the current folder", "given", "given", "", "given", true},
        {"VANTOR_DATA from an empty folder", "empty", "", "variable", "variable", false},
        {"the install beside the program", "empty", "", "", "prefix/share/vantor", false},
        {"a VANTOR_DATA without data falls through", "empty", "", "empty", "prefix/share/vantor",
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        DataSearch s;
        s.CurrentFolder = P(c.current);
        // An empty entry has to stay empty: P("") would give Root itself, and the option would
        // then count as set.
        s.DataOption = *c.option ? P(c.option) : "";
        s.DataVariable = *c.variable ? P(c.variable) : "";
        s.ExecutableFolder = P("prefix/bin");
        s.ConfigHome = P("config");
        s.Home = P("home");
        DataLocation where = FindDataLocation(s);
        ASSERT_TRUE(where.Found);
        EXPECT_EQ(where.DataFolder, P(c.data));
        // An empty settings folder is how the search says that settings stay with the data.
        EXPECT_EQ(where.SettingsFolder, c.settingsBeside ? "" : P("config") + "/vantor");
    }
}

TEST_F(DataLocationTest, TheSettingsFolderFollowsXdg) {
    DataSearch s;
    s.CurrentFolder = P("empty");
    s.ExecutableFolder = P("prefix/bin");
    s.Home = P("home");
    // With no ConfigHome the folder falls back to .config under Home.
    EXPECT_EQ(FindDataLocation(s).SettingsFolder, P("home") + "/.config/vantor");
    s.ConfigHome = "relative/config"; // not absolute: to be ignored
    EXPECT_EQ(FindDataLocation(s).SettingsFolder, P("home") + "/.config/vantor");
    s.ConfigHome = P("xdg");
    EXPECT_EQ(FindDataLocation(s).SettingsFolder, P("xdg") + "/vantor");
}

TEST_F(DataLocationTest, NothingFoundSaysWhereItLookedAndHowToSay) {
    DataSearch s;
    s.CurrentFolder = P("empty");
    s.DataVariable = P("nowhere");
    // The install folder is worked out from the program's own: a program in empty/bin leads to
    // empty/share/vantor, which the message must name although neither folder exists.
    s.ExecutableFolder = P("empty/bin");
    DataLocation where = FindDataLocation(s);
    EXPECT_FALSE(where.Found);
    std::string text = DataMissingMessage(where);
    for (const std::string& place : {P("empty"), P("nowhere"), P("empty/share/vantor")})
        EXPECT_NE(text.find(place), std::string::npos) << place;
    EXPECT_NE(text.find("--data"), std::string::npos);
    EXPECT_EQ(text.find("is missing"), std::string::npos);

    s.DataOption = P("empty"); // a folder named by the player is the only one tried
    where = FindDataLocation(s);
    EXPECT_FALSE(where.Found);
    // Fatal, because the next line reads the first element.
    ASSERT_EQ(where.Looked.size(), 1u);
    EXPECT_EQ(where.Looked[0], P("empty"));
}
