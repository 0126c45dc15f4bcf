/*
 * Picks the folder to load game data from and the one to keep settings in. FindDataLocation builds
 * an ordered list of candidates, records each one it tries and stops at the first that holds
 * Texture.Def. DataMissingMessage turns that record into text for the player.
 */
#include "platform/data_location.h"

#include <filesystem>
#include <system_error>

#include "platform/file_paths.h"

namespace fs = std::filesystem;

namespace {
std::string Absolute(const std::string& folder, const std::string& base) {
    fs::path p(folder);
    if (p.is_relative())
        p = fs::path(base) / p;
    // Tidies "." and ".." by text alone, without asking the disk, so the folder need not exist.
    return p.lexically_normal().string();
}

bool SameFolder(const std::string& a, const std::string& b) {
    std::error_code ec;
    // Compares the folders themselves, not their spelling, so a link to the current folder counts
    // as the same. An error, such as a missing folder, counts as different.
    return fs::equivalent(a, b, ec) && !ec;
}

std::string ConfigFolder(const DataSearch& s) {
    // Only an absolute XDG_CONFIG_HOME counts; a relative one is to be ignored.
    if (!s.ConfigHome.empty() && fs::path(s.ConfigHome).is_absolute())
        return (fs::path(s.ConfigHome) / "vantor").string();
    if (!s.Home.empty())
        return (fs::path(s.Home) / ".config" / "vantor").string();
    return (fs::path(s.CurrentFolder) / ".config" / "vantor").string();
}
} // namespace

bool HoldsGameData(const std::string& folder) {
    std::error_code ec;
    // ResolvePath lets the file match in any letter case.
    return !folder.empty() &&
           fs::is_regular_file(ResolvePath((fs::path(folder) / "Texture.Def").string()), ec);
}

DataLocation FindDataLocation(const DataSearch& s) {
    DataLocation result;
    struct Candidate {
        std::string Folder;
        bool Given; // named by the player: the only one tried
    };
    std::vector<Candidate> candidates;
    if (!s.DataOption.empty()) {
        // Being the only candidate, a wrong --data fails instead of falling back to other data.
        candidates.push_back({Absolute(s.DataOption, s.CurrentFolder), true});
    } else {
        candidates.push_back({s.CurrentFolder, false});
        if (!s.DataVariable.empty())
            candidates.push_back({Absolute(s.DataVariable, s.CurrentFolder), false});
        // An executable in /opt/game/bin leads to /opt/game/share/vantor.
        if (!s.ExecutableFolder.empty())
            candidates.push_back({(fs::path(s.ExecutableFolder).parent_path() / "share" / "vantor")
                                      .lexically_normal()
                                      .string(),
                                  false});
    }
    for (const Candidate& c : candidates) {
        result.Looked.push_back(c.Folder);
        if (!HoldsGameData(c.Folder))
            continue;
        result.Found = true;
        result.DataFolder = c.Folder;
        // SettingsFolder otherwise stays empty, even when --data names the current folder.
        if (!SameFolder(c.Folder, s.CurrentFolder))
            result.SettingsFolder = ConfigFolder(s);
        return result;
    }
    return result;
}

std::string DataMissingMessage(const DataLocation& location) {
    std::string text =
        "Vantor cannot find its data (the folder that holds Texture.Def).\nIt looked in:\n";
    for (const std::string& place : location.Looked)
        text += "  " + place + "\n";
    text += "Start it in the data folder, or name the folder with --data DIR\n"
            "(or the environment variable VANTOR_DATA).";
    return text;
}
