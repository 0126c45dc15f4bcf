#pragma once
#include <string>
#include <vector>

// Where the game's data and its settings file are, for a game that may be
// started from its data folder (as always), or installed and started from
// anywhere.
struct DataLocation {
    bool Found = false;
    std::string DataFolder;          // absolute
    std::string SettingsFolder;      // empty: the data folder is the current one, settings go there
    std::vector<std::string> Looked; // every place tried, in order, for the message
};

struct DataSearch {
    std::string CurrentFolder;
    std::string DataOption;   // --data, empty when not given
    std::string DataVariable; // VANTOR_DATA, empty when not set
    std::string ExecutableFolder;
    std::string ConfigHome; // XDG_CONFIG_HOME, empty when not set
    std::string Home;       // HOME
};

// In this order: --data; the current folder when it holds the data; then
// VANTOR_DATA; then share/vantor beside the executable's bin folder (so a
// relocated install still works). The settings stay beside the data when the
// data is the current folder, and go to $XDG_CONFIG_HOME/vantor (default
// ~/.config/vantor) otherwise.
DataLocation FindDataLocation(const DataSearch& search);

// True when the folder holds the game's data (its texture definitions).
bool HoldsGameData(const std::string& folder);

// What to tell a player whose data was found nowhere.
std::string DataMissingMessage(const DataLocation& location);
