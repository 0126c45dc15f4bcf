/*
 * Looks up differently spelled names in a small folder tree and compares the paths that come back,
 * relative to the current folder.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include <unistd.h>

#include "platform/file_paths.h"

namespace fs = std::filesystem;

TEST(ResolvePath, FindsWindowsNamesWhateverTheirCase) {
    fs::path root = fs::temp_directory_path() / ("vantor_paths_test_" + std::to_string(::getpid()));
    fs::remove_all(root);
    // The folder is in capitals and the file in small letters, so neither changing the whole name
    // to one case nor matching only its last part would find it.
    fs::create_directories(root / "3DO");
    std::ofstream(root / "3DO" / "robot.3do") << "x";
    fs::path old = fs::current_path();
    fs::current_path(root);
    struct Case {
        const char* asked;
        const char* found;
    } cases[] = {
        {"3DO\\Robot.3DO", "3DO/robot.3do"},
        {"3do/ROBOT.3do", "3DO/robot.3do"},
        {"3DO\\robot.3do", "3DO/robot.3do"},
        {"3DO\\Missing.3do", "3DO/Missing.3do"}, // nothing matches: only the slashes change
        {"WAV\\SELECT.WAV", "WAV/SELECT.WAV"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ResolvePath(c.asked), c.found) << c.asked;
    // Restored first, so that the folder being deleted is no longer the current one.
    fs::current_path(old);
    fs::remove_all(root);
}
