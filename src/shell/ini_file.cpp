#include "shell/ini_file.h"

IniFile OpenIniFile(const std::string& path) { return IniFile{path, {}, false}; }
bool FindIniValue(const IniFile&, const std::string&, const std::string&, std::string&) {
    return false;
}
std::string ReadIniString(const IniFile&, const std::string&, const std::string&,
                          const std::string& fallback) {
    return fallback;
}
int32_t ReadIniInteger(const IniFile&, const std::string&, const std::string&, int32_t fallback) {
    return fallback;
}
bool ParseIniInteger(const std::string&, int32_t&) { return false; }
void WriteIniString(IniFile&, const std::string&, const std::string&, const std::string&) {}
void WriteIniInteger(IniFile&, const std::string&, const std::string&, int32_t) {}
bool SaveIniFile(const IniFile&, std::string&) { return true; }
