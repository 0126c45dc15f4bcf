#pragma once
#include <cstdint>
#include <string>
#include <vector>

// A small INI file with the settings file's rules: section and key names
// match without regard to case, a text value is at most 1023 characters,
// integers may be "0x"/"0X" or "$" hexadecimal with an optional sign, and
// writing a key changes its own line (or adds one to its section) while
// every other line stays exactly as it was.
struct IniFile {
    std::string Path;
    std::vector<std::string> Lines; // the file as read, without line ends
    bool CrLf = false;              // the file came with Windows line ends: it keeps them
    bool Changed = false;           // something was written since it was read
    // The file is there but was not read (no permission, not a plain file,
    // larger than any settings file): it reads as empty, and saving leaves it
    // alone rather than replacing what could not be seen. Why, in the words
    // the save's message gives.
    bool Unreadable = false;
    std::string WhyUnreadable;
};

constexpr size_t IniValueLimit = 1023;
// A settings file holds a few hundred bytes; one past this is not one, and
// reading it whole would only keep the game from starting.
constexpr uintmax_t IniFileLimit = uintmax_t{1} << 20;

// Reads the file; a missing or unreadable file reads as an empty one. A pipe
// or a device is refused without being waited on.
IniFile OpenIniFile(const std::string& path);
// The lines of a file's text already in memory, kept as if read from path.
IniFile ParseIniText(const std::string& path, const std::string& text);
// The raw value of a key; false when the section or the key is missing.
bool FindIniValue(const IniFile& ini, const std::string& section, const std::string& key,
                  std::string& value);
std::string ReadIniString(const IniFile& ini, const std::string& section, const std::string& key,
                          const std::string& fallback);
int32_t ReadIniInteger(const IniFile& ini, const std::string& section, const std::string& key,
                       int32_t fallback);
// The integer rules on their own; false for text that is no integer.
bool ParseIniInteger(const std::string& text, int32_t& value);
void WriteIniString(IniFile& ini, const std::string& section, const std::string& key,
                    const std::string& value);
void WriteIniInteger(IniFile& ini, const std::string& section, const std::string& key,
                     int32_t value);
// Writes the lines in place of the file, all or nothing (ReplaceFile). A
// file that could not be read is left alone. On failure returns false and
// says why in error.
bool SaveIniFile(const IniFile& ini, std::string& error);
